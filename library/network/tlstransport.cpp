#include "tlstransport.h"

#include "networksettings.h"

#include <ace/INET_Addr.h>
#include <ace/Log_Msg.h>
#include <ace/OS_NS_arpa_inet.h>
#include <ace/OS_NS_sys_time.h>
#include <ace/SSL/SSL_Context.h>
#include <ace/Signal.h>
#include <ace/Time_Value.h>

#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include <cerrno>
#include <cstring>

namespace {

ACE_Time_Value milliseconds(int value) {
  ACE_Time_Value time;
  time.msec(static_cast<long>(value));
  return time;
}

// Configures the process-wide context once, before its first connection.
void configureContext() {
  static bool configured = false;
  if (configured) {
    return;
  }
  configured = true;

#if !defined(ACE_WIN32)
  // A write to a connection the server has closed must fail, not end the process.
  ACE_Sig_Action current;
  current.retrieve_action(SIGPIPE);
  if (current.handler() == ACE_SignalHandler(SIG_DFL)) {
    ACE_Sig_Action ignore(ACE_SignalHandler(SIG_IGN), SIGPIPE);
  }
#endif

  ACE_SSL_Context *context = ACE_SSL_Context::instance();
  context->set_mode(ACE_SSL_Context::SSLv23_client);
  // ACE applies its default verify mode to the context each time the context is handed out,
  // so the mode is set there rather than on the SSL_CTX alone.
  context->default_verify_mode(SSL_VERIFY_PEER);
  SSL_CTX *ctx = context->context();
  if (ctx == nullptr) {
    ACE_ERROR((LM_ERROR, ACE_TEXT("%N:%l: no TLS context\n")));
    return;
  }
  SSL_CTX_set_verify(ctx, SSL_VERIFY_PEER, nullptr);
  if (SSL_CTX_set_min_proto_version(ctx, TLS1_2_VERSION) != 1) {
    ACE_ERROR((LM_ERROR, ACE_TEXT("%N:%l: cannot require TLS 1.2\n")));
  }
  if (SSL_CTX_set_default_verify_paths(ctx) != 1) {
    ACE_ERROR((LM_ERROR, ACE_TEXT("%N:%l: cannot load the trusted root certificates\n")));
  }
  ERR_clear_error();
}

bool isIpLiteral(const std::string &host) {
  unsigned char address[16];
  return ACE_OS::inet_pton(AF_INET, host.c_str(), address) == 1 ||
         ACE_OS::inet_pton(AF_INET6, host.c_str(), address) == 1;
}

void logTlsErrors() {
  unsigned long error = 0;
  char text[256];
  while ((error = ERR_get_error()) != 0) {
    ERR_error_string_n(error, text, sizeof text);
    ACE_ERROR((LM_ERROR, ACE_TEXT("%N:%l: TLS: %C\n"), text));
  }
}

}  // namespace

TlsTransport::TlsTransport() = default;

TlsTransport::~TlsTransport() { close(); }

bool TlsTransport::prepareStream(const std::string &host) {
  m_stream = std::make_unique<ACE_SSL_SOCK_Stream>(ACE_SSL_Context::instance());
  SSL *ssl = m_stream->ssl();
  if (ssl == nullptr) {
    return false;
  }
  SSL_set_verify(ssl, SSL_VERIFY_PEER, nullptr);
  if (isIpLiteral(host)) {
    // No server name indication for an address; the certificate must name the address.
    return X509_VERIFY_PARAM_set1_ip_asc(SSL_get0_param(ssl), host.c_str()) == 1;
  }
  SSL_set_hostflags(ssl, X509_CHECK_FLAG_NO_PARTIAL_WILDCARDS);
  return SSL_set_tlsext_host_name(ssl, host.c_str()) == 1 && SSL_set1_host(ssl, host.c_str()) == 1;
}

int TlsTransport::connect(const std::string &host, std::uint16_t port) {
  close();
  if (host.empty() || port == 0) {
    return -1;
  }
  configureContext();

  ACE_INET_Addr address;
  if (address.set(port, host.c_str(), 1, AF_UNSPEC) == -1) {
    ACE_ERROR((LM_ERROR, ACE_TEXT("%N:%l: cannot resolve %C\n"), host.c_str()));
    return -1;
  }

  const ACE_Time_Value deadline = ACE_OS::gettimeofday() + milliseconds(connectTimeout());
  do {
    ACE_Time_Value remaining = deadline - ACE_OS::gettimeofday();
    if (remaining <= ACE_Time_Value::zero) {
      ACE_ERROR((LM_ERROR, ACE_TEXT("%N:%l: connecting to %C:%d timed out\n"), host.c_str(), int(port)));
      break;
    }
    if (!prepareStream(host)) {
      ACE_ERROR((LM_ERROR, ACE_TEXT("%N:%l: cannot prepare a TLS connection to %C\n"), host.c_str()));
      logTlsErrors();
      break;
    }
    ERR_clear_error();
    if (m_connector.connect(*m_stream, address, &remaining) == 0) {
      // The handshake has verified the chain and the name; this is a second look.
      if (SSL_get_verify_result(m_stream->ssl()) == X509_V_OK && SSL_get0_peer_certificate(m_stream->ssl()) != nullptr) {
        m_stream->disable(ACE_NONBLOCK);
        m_connected = true;
        return 0;
      }
      m_stream->close();
    }
    const int error = errno;
    const long verifyResult = SSL_get_verify_result(m_stream->ssl());
    if (verifyResult != X509_V_OK) {
      ACE_ERROR((LM_ERROR, ACE_TEXT("%N:%l: the certificate of %C:%d was not accepted: %C\n"), host.c_str(),
                 int(port), X509_verify_cert_error_string(verifyResult)));
    } else {
      ACE_ERROR((LM_ERROR, ACE_TEXT("%N:%l: cannot connect to %C:%d: %C\n"), host.c_str(), int(port),
                 std::strerror(error)));
    }
    logTlsErrors();
  } while (address.next());

  m_stream.reset();
  return -1;
}

std::size_t TlsTransport::send(const char *data, std::size_t length) {
  if (!m_connected) {
    return 0;
  }
  const ACE_Time_Value timeout = milliseconds(readTimeout());
  std::size_t written = 0;
  m_stream->send_n(data, length, &timeout, &written);
  return written;
}

std::size_t TlsTransport::receive(char *data, std::size_t length) {
  if (!m_connected) {
    return 0;
  }
  const ACE_Time_Value timeout = milliseconds(readTimeout());
  std::size_t received = 0;
  m_stream->recv_n(data, length, &timeout, &received);
  return received;
}

void TlsTransport::close() {
  if (m_stream) {
    if (m_connected) {
      m_stream->close_reader();
    }
    if (m_stream->close() == -1) {
      // The TLS layer could not shut down cleanly; the socket must still go.
      m_stream->peer().close();
      m_stream->set_handle(ACE_INVALID_HANDLE);
    }
    ERR_clear_error();
    m_stream.reset();
  }
  m_connected = false;
}
