/*
 * Runs one blocking exchange through a ServerRequest made for that call alone and copies its
 * outcome into an ExchangeResult, from which failureCodes picks the codes to report.
 */
#include "serverexchange.h"

#include "network/serverrequest.h"

std::pair<common::Ercode, common::Ercode> ExchangeResult::failureCodes() const {
  if (replyTooLong)
    return {common::ServiceReplyTooLongEr, common::UnsetEr};
  // Two unset or two success codes explain no failure, so requestSent decides; a mixed pair such
  // as NoEr with UnsetEr is returned as it is.
  if ((majorErcode == common::UnsetEr && minorErcode == common::UnsetEr) ||
      (majorErcode == common::NoEr && minorErcode == common::NoEr))
    return {requestSent ? common::ServiceOutcomeUnknownEr : common::ServiceNoReplyEr, common::UnsetEr};
  return {majorErcode, minorErcode};
}

ServerExchange::~ServerExchange() = default;

ServerRequestExchange::~ServerRequestExchange() = default;

ExchangeResult ServerRequestExchange::execute(common::Opcode majorOpcode, common::Opcode minorOpcode,
                                              const std::string &request) {
  ServerRequest serverRequest(majorOpcode, minorOpcode, request);
  ExchangeResult result;
  result.completed = serverRequest.execute();
  result.majorErcode = serverRequest.majorErcode();
  result.minorErcode = serverRequest.minorErcode();
  result.replyTooLong = serverRequest.replyTooLong();
  result.requestSent = serverRequest.requestSent();
  // Without completion the reply stays empty.
  if (result.completed) {
    result.reply = serverRequest.reply();
  }
  return result;
}
