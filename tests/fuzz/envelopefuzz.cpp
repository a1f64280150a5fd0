// Fuzzing of what the server sends back: the input is the byte stream of one reply. It goes
// through a whole exchange (header, length checks, parts, decryption under the all-zero
// key), and a reply that comes through is parsed as the replies the client reads.

#include "authenticateuserreply.pb.h"
#include "network/cryptographer.h"
#include "selectdocumentreply.pb.h"
#include "selectmessagereply.pb.h"
#include "selectuserreply.pb.h"
#include "network/serverrequest.h"
#include "network/servertransport.h"

#include <ace/Log_Msg.h>
#include <ace/Null_Mutex.h>
#include <ace/Singleton.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>

namespace {

const std::uint8_t *g_data = nullptr;
std::size_t g_size = 0;

// Answers every connection with the current input.
class FuzzTransport : public ServerTransport {
public:
  int connect(const std::string &, std::uint16_t) override {
    m_offset = 0;
    return 0;
  }
  std::size_t send(const char *, std::size_t length) override { return length; }
  std::size_t receive(char *data, std::size_t length) override {
    const std::size_t count = std::min(length, g_size - m_offset);
    if (count > 0) {
      std::memcpy(data, g_data + m_offset, count);
    }
    m_offset += count;
    return count;
  }
  void close() override {}

private:
  std::size_t m_offset = 0;
};

void setUp() {
  static bool ready = false;
  if (ready) {
    return;
  }
  ready = true;
  ACE_LOG_MSG->priority_mask(0, ACE_Log_Msg::PROCESS);
  setServerTransportFactory([]() { return std::make_unique<FuzzTransport>(); });
  setServerHost("fuzz.invalid");
  setServerPort(4433);
  cryptographer()->clearKey();
}

template <typename Reply>
void parse(const std::string &bytes) {
  Reply reply;
  if (reply.ParseFromString(bytes)) {
    reply.ByteSizeLong();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  setUp();
  g_data = data;
  g_size = size;
  const std::string request = "fuzz";
  ServerRequest exchange(common::SelectDocument, common::NoOp, request);
  if (exchange.execute()) {
    const std::string reply = exchange.reply();
    parse<AuthenticateUserReply>(reply);
    parse<SelectDocumentReply>(reply);
    parse<SelectUserReply>(reply);
    parse<vorn::SelectMessageReply>(reply);
  }
  ServerRequest::setSessionId(0);
  return 0;
}
