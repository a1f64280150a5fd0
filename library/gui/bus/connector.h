/*
 * Fans one call out to however many nodes are connected, so that nodes on either side need not
 * know each other. What arrives at a receive slot leaves by the deliver signal of the same kind;
 * up and down exist only in how the nodes are wired.
 */
#pragma once

#include "icomponent.h"

#include <QObject>

// A bus relay: re-emits whatever it receives, with exactly the arguments it received.
class Connector : public QObject, public IComponent {
  Q_OBJECT
  Q_INTERFACES(IComponent)

public:
  explicit Connector(QObject *parent = nullptr);
  ~Connector() override;

signals:
  // Defaults instead of overloads keep each signal a single function, so the wiring can name it by
  // member pointer without a cast.
  void deliverEvent(common::Evcode majorEvcode, common::Evcode minorEvcode = common::NoEv,
                    const std::string &event = std::string());
  void deliverReply(common::Opcode majorOpcode, common::Opcode minorOpcode = common::NoOp,
                    const std::string &request = std::string(), common::Ercode majorErcode = common::NoEr,
                    common::Ercode minorErcode = common::NoEr, const std::string &reply = std::string());
  void deliverRequest(common::Opcode majorOpcode, common::Opcode minorOpcode = common::NoOp,
                      const std::string &request = std::string());

public slots:
  // Defaults are taken from the static type of the call, so these must stay equal to those of
  // IComponent.
  void receiveEvent(common::Evcode majorEvcode, common::Evcode minorEvcode = common::NoEv,
                    const std::string &event = std::string()) override;
  void receiveReply(common::Opcode majorOpcode, common::Opcode minorOpcode = common::NoOp,
                    const std::string &request = std::string(), common::Ercode majorErcode = common::NoEr,
                    common::Ercode minorErcode = common::NoEr, const std::string &reply = std::string()) override;
  void receiveRequest(common::Opcode majorOpcode, common::Opcode minorOpcode = common::NoOp,
                      const std::string &request = std::string()) override;
};
