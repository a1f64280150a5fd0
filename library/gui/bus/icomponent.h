#pragma once

#include "eventcodes.h"

#include <QtPlugin>

#include <string>

// A participant of the component bus. Requests go down (receiveRequest), replies and events
// come up (receiveReply, receiveEvent). The byte strings are borrowed for the duration of the
// call; a receiver copies what it keeps. An omitted code is 1, an omitted payload empty.
class IComponent {
public:
  virtual ~IComponent();

  virtual void receiveEvent(common::Evcode majorEvcode, common::Evcode minorEvcode = common::NoEv,
                            const std::string &event = std::string()) = 0;
  virtual void receiveReply(common::Opcode majorOpcode, common::Opcode minorOpcode = common::NoOp,
                            const std::string &request = std::string(), common::Ercode majorErcode = common::NoEr,
                            common::Ercode minorErcode = common::NoEr, const std::string &reply = std::string()) = 0;
  virtual void receiveRequest(common::Opcode majorOpcode, common::Opcode minorOpcode = common::NoOp,
                              const std::string &request = std::string()) = 0;
};

Q_DECLARE_INTERFACE(IComponent, "IComponent")
