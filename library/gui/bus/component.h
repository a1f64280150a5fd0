#pragma once

#include "icomponent.h"

#include <QObject>

// A bus node that acts on what it receives. By default it ignores everything; a subclass
// overrides the IComponent operations it needs, and the slot of the same name reaches the
// override.
class Component : public QObject, public IComponent {
  Q_OBJECT
  Q_INTERFACES(IComponent)

public:
  explicit Component(QObject *parent = nullptr);
  ~Component() override;

signals:
  void deliverEvent(common::Evcode majorEvcode, common::Evcode minorEvcode = common::NoEv,
                    const std::string &event = std::string());
  void deliverReply(common::Opcode majorOpcode, common::Opcode minorOpcode = common::NoOp,
                    const std::string &request = std::string(), common::Ercode majorErcode = common::NoEr,
                    common::Ercode minorErcode = common::NoEr, const std::string &reply = std::string());
  void deliverRequest(common::Opcode majorOpcode, common::Opcode minorOpcode = common::NoOp,
                      const std::string &request = std::string());

public slots:
  void receiveEvent(common::Evcode majorEvcode, common::Evcode minorEvcode = common::NoEv,
                    const std::string &event = std::string()) override;
  void receiveReply(common::Opcode majorOpcode, common::Opcode minorOpcode = common::NoOp,
                    const std::string &request = std::string(), common::Ercode majorErcode = common::NoEr,
                    common::Ercode minorErcode = common::NoEr, const std::string &reply = std::string()) override;
  void receiveRequest(common::Opcode majorOpcode, common::Opcode minorOpcode = common::NoOp,
                      const std::string &request = std::string()) override;
};
