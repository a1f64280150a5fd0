#pragma once

#include "eventcodes.h"
#include "connector.h"

#include <QObject>

#include <string>

// The connections of the component bus. Every connection is direct and named by member
// pointers of the full signatures, so a wiring mistake fails to compile. Each function stops
// at the first connection that cannot be made (a missing object) and reports failure.
namespace bus {

template <class T>
using EventReceiver = void (T::*)(common::Evcode, common::Evcode, const std::string &);
template <class T>
using ReplyReceiver = void (T::*)(common::Opcode, common::Opcode, const std::string &, common::Ercode, common::Ercode,
                                  const std::string &);
template <class T>
using RequestReceiver = void (T::*)(common::Opcode, common::Opcode, const std::string &);

// The full forms of a node's receiving operations, also when a class declares shortened
// overloads of them. Signals are named as they are: each is one function with defaults.
template <class T>
constexpr EventReceiver<T> eventReceiver() {
  return static_cast<EventReceiver<T>>(&T::receiveEvent);
}
template <class T>
constexpr ReplyReceiver<T> replyReceiver() {
  return static_cast<ReplyReceiver<T>>(&T::receiveReply);
}
template <class T>
constexpr RequestReceiver<T> requestReceiver() {
  return static_cast<RequestReceiver<T>>(&T::receiveRequest);
}
// Places a node between a lower and an upper connector: events and replies from below reach
// it, requests from above reach it; its requests go down, its replies and events go up.
template <class Node>
bool wireComponent(Connector *lower, Node *node, Connector *upper) {
  return QObject::connect(lower, &Connector::deliverEvent, node, eventReceiver<Node>()) &&
         QObject::connect(lower, &Connector::deliverReply, node, replyReceiver<Node>()) &&
         QObject::connect(node, &Node::deliverRequest, lower, &Connector::receiveRequest) &&
         QObject::connect(node, &Node::deliverEvent, upper, &Connector::receiveEvent) &&
         QObject::connect(node, &Node::deliverReply, upper, &Connector::receiveReply) &&
         QObject::connect(upper, &Connector::deliverRequest, node, requestReceiver<Node>());
}

// Places the system router between the system connector (lower) and the service connector
// (upper): unlike wireComponent, requests pass through it downwards.
template <class Router>
bool wireSystemRouter(Connector *lower, Router *router, Connector *upper) {
  return QObject::connect(lower, &Connector::deliverEvent, router, eventReceiver<Router>()) &&
         QObject::connect(lower, &Connector::deliverReply, router, replyReceiver<Router>()) &&
         QObject::connect(upper, &Connector::deliverRequest, router, requestReceiver<Router>()) &&
         QObject::connect(router, &Router::deliverEvent, upper, &Connector::receiveEvent) &&
         QObject::connect(router, &Router::deliverReply, upper, &Connector::receiveReply) &&
         QObject::connect(router, &Router::deliverRequest, lower, &Connector::receiveRequest);
}

// Hangs a node below a connector: the requests that come down to the connector reach the
// node, and its events and replies go up through the connector.
template <class Node>
bool wireBelow(Node *node, Connector *connector) {
  return QObject::connect(node, &Node::deliverEvent, connector, &Connector::receiveEvent) &&
         QObject::connect(node, &Node::deliverReply, connector, &Connector::receiveReply) &&
         QObject::connect(connector, &Connector::deliverRequest, node, requestReceiver<Node>());
}

// Attaches a view window above a connector: the connector's events and replies reach the
// window, and the window's requests go down through the connector. A reply the window gives
// in place of a lost one (a write it settled by reading the server back) goes through the
// connector to every window attached to it.
template <class View>
bool attachAbove(Connector *connector, View *view) {
  return QObject::connect(connector, &Connector::deliverEvent, view, eventReceiver<View>()) &&
         QObject::connect(connector, &Connector::deliverReply, view, replyReceiver<View>()) &&
         QObject::connect(view, &View::deliverRequest, connector, &Connector::receiveRequest) &&
         QObject::connect(view, &View::deliverReply, connector, &Connector::receiveReply);
}

}  // namespace bus
