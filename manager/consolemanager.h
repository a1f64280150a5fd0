#pragma once

#include "abstractviewmanager.h"

// Opens the console window when the application has started.
class ConsoleManager : public AbstractViewManager {
  Q_OBJECT

public:
  explicit ConsoleManager(AbstractApplicationComponentBase *application);
  ~ConsoleManager() override;

public slots:
  void receiveEvent(common::Evcode majorEvcode, common::Evcode minorEvcode = common::NoEv,
                    const std::string &event = std::string()) override;
};
