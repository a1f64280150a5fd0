#pragma once

#include "abstractviewmanager.h"

// Opens web browser windows, shows an address in one (raising the window that already shows
// it) and tells every window that the web browser options changed.
class WebBrowserManager : public AbstractViewManager {
  Q_OBJECT

public:
  explicit WebBrowserManager(AbstractApplicationComponentBase *application);
  ~WebBrowserManager() override;

public slots:
  void receiveRequest(common::Opcode majorOpcode, common::Opcode minorOpcode = common::NoOp,
                      const std::string &request = std::string()) override;

private:
  void openUrl(const std::string &request);
};
