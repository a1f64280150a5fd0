#include "tlstransport.h"

#include "networksettings.h"
#include "tlssessions.h"

#include <ace/ACE.h>
#include <ace/INET_Addr.h>
#include <ace/Log_Msg.h>
#include <ace/OS_NS_arpa_inet.h>
#include <ace/OS_NS_sys_socket.h>
#include <ace/OS_NS_sys_time.h>
#include <ace/SSL/SSL_Context.h>
#include <ace/SSL/SSL_SOCK_Connector.h>
#include <ace/Signal.h>
#include <ace/os_include/netinet/os_tcp.h>

#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509_vfy.h>
#include <openssl/x509v3.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>

namespace {

ACE_Time_Value milliseconds(int value) {
  ACE_Time_Value time;
  time.msec(static_cast<long>(value));
  return time;
}

// The index under which each connection's SSL object points back to its transport.
int transportIndex() {
  static const int index = SSL_get_ex_new_index(0, nullptr, nullptr, nullptr, nullptr);
  return index;
}

// Called by the TLS library for every new session of a connection, the newest kept for its
// server. A TLS 1.3 session resumes once: a resumed connection's new ticket carries on the
// session (and the verified chain) of the full handshake it descends from.
int keepSession(SSL *ssl, SSL_SESSION *session) {
  const auto *transport = static_cast<const TlsTransport *>(SSL_get_ex_data(ssl, transportIndex()));
  if (transport == nullptr) {
    return 0;
  }
  TlsSessions::instance().keep(transport->host(), transport->port(), session);
  return 1;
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
  // Sessions go to TlsSessions through the callback, never to the library's own cache.
  SSL_CTX_set_session_cache_mode(ctx, SSL_SESS_CACHE_CLIENT | SSL_SESS_CACHE_NO_INTERNAL_STORE);
  SSL_CTX_sess_set_new_cb(ctx, keepSession);
  ERR_clear_error();
}

bool isIpLiteral(const std::string &host) {
  unsigned char address[16];
  return ACE_OS::inet_pton(AF_INET, host.c_str(), address) == 1 ||
         ACE_OS::inet_pton(AF_INET6, host.c_str(), address) == 1;
}

// What the TLS library says went wrong, as one line.
std::string tlsFailure(SSL *ssl, int sslError, int systemError) {
  std::string reason;
  if (sslError == SSL_ERROR_SSL) {
    const char *text = ERR_reason_error_string(ERR_peek_error());
    reason = text != nullptr ? text : "TLS failure";
    const long verifyResult = SSL_get_verify_result(ssl);
    if (verifyResult != X509_V_OK) {
      reason += std::string(": ") + X509_verify_cert_error_string(verifyResult);
    }
  } else if (sslError == SSL_ERROR_SYSCALL && systemError != 0) {
    reason = std::strerror(systemError);
  } else {
    reason = "the server closed the connection";
  }
  ERR_clear_error();
  return reason;
}

// ACE's connector with the client's own handshake: the socket sends without delay before
// the first handshake message, and a failure keeps the TLS library's reason (or "timed out")
// instead of an errno that means nothing.
class TlsConnector : public ACE_SSL_SOCK_Connector {
public:
  const std::string &failure() const { return m_failure; }

protected:
  int ssl_connect(ACE_SSL_SOCK_Stream &stream, const ACE_Time_Value *timeout) override {
    m_failure.clear();
    SSL *ssl = stream.ssl();
    const ACE_HANDLE handle = stream.get_handle();
    if (ssl == nullptr || handle == ACE_INVALID_HANDLE) {
      return fail(stream, "no connection to shake hands on");
    }
    // The client's last handshake message and the request leave at once: with Nagle, the
    // request waits for the server's delayed acknowledgement.
    int noDelay = 1;
    if (ACE_OS::setsockopt(handle, IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char *>(&noDelay),
                           sizeof noDelay) == -1) {
      ACE_ERROR((LM_WARNING, ACE_TEXT("%N:%l: cannot turn off Nagle's algorithm: %C\n"), std::strerror(errno)));
    }
    // Non-blocking from here on: every wait is bounded by the caller.
    if (ACE::set_flags(handle, ACE_NONBLOCK) == -1) {
      return fail(stream, std::strerror(errno));
    }
    const ACE_Time_Value deadline = ACE_OS::gettimeofday() + (timeout != nullptr ? *timeout : ACE_Time_Value::zero);
    SSL_set_connect_state(ssl);
    for (;;) {
      ERR_clear_error();
      errno = 0;
      const int result = SSL_connect(ssl);
      if (result == 1) {
        return 0;
      }
      const int error = SSL_get_error(ssl, result);
      if (error != SSL_ERROR_WANT_READ && error != SSL_ERROR_WANT_WRITE) {
        return fail(stream, tlsFailure(ssl, error, errno));
      }
      ACE_Time_Value remaining = deadline - ACE_OS::gettimeofday();
      errno = ETIME;
      const int ready = remaining > ACE_Time_Value::zero
                            ? ACE::handle_ready(handle, &remaining, error == SSL_ERROR_WANT_READ,
                                                error == SSL_ERROR_WANT_WRITE, false)
                            : -1;
      if (ready != 1) {
        // ACE reports the end of the wait as ETIME.
        return fail(stream, errno == ETIME ? "timed out" : std::strerror(errno));
      }
    }
  }

private:
  // Keeps the reason and closes the socket, so that the TLS layer is not asked to shut down a
  // handshake that never finished (which would only log a misleading error of its own).
  int fail(ACE_SSL_SOCK_Stream &stream, const std::string &reason) {
    m_failure = reason;
    stream.peer().close();
    stream.set_handle(ACE_INVALID_HANDLE);
    return -1;
  }

  std::string m_failure;
};

// A resumed session brings no certificate: the chain and the name kept with it are verified
// again, against this connection's host name and today's date.
bool verifyAgain(SSL *ssl, std::string &reason) {
  X509_STORE_CTX *context = X509_STORE_CTX_new();
  bool verified = context != nullptr &&
                  X509_STORE_CTX_init(context, SSL_CTX_get_cert_store(SSL_get_SSL_CTX(ssl)),
                                      SSL_get0_peer_certificate(ssl), SSL_get_peer_cert_chain(ssl)) == 1 &&
                  X509_STORE_CTX_set_default(context, "ssl_server") == 1 &&
                  X509_VERIFY_PARAM_set1(X509_STORE_CTX_get0_param(context), SSL_get0_param(ssl)) == 1;
  if (!verified) {
    reason = "the resumed session cannot be verified";
  } else if (X509_verify_cert(context) != 1) {
    verified = false;
    reason = X509_verify_cert_error_string(X509_STORE_CTX_get_error(context));
  }
  X509_STORE_CTX_free(context);
  ERR_clear_error();
  return verified;
}

}  // namespace

TlsTransport::TlsTransport() = default;

TlsTransport::~TlsTransport() { close(); }

bool TlsTransport::prepareStream() {
  m_stream = std::make_unique<ACE_SSL_SOCK_Stream>(ACE_SSL_Context::instance());
  SSL *ssl = m_stream->ssl();
  if (ssl == nullptr) {
    return false;
  }
  SSL_set_verify(ssl, SSL_VERIFY_PEER, nullptr);
  SSL_set_ex_data(ssl, transportIndex(), this);
  bool named = false;
  if (isIpLiteral(m_host)) {
    // No server name indication for an address; the certificate must name the address.
    named = X509_VERIFY_PARAM_set1_ip_asc(SSL_get0_param(ssl), m_host.c_str()) == 1;
  } else {
    // Only the subject alternative names count: a certificate without them does not name
    // the host through its common name.
    SSL_set_hostflags(ssl, X509_CHECK_FLAG_NO_PARTIAL_WILDCARDS | X509_CHECK_FLAG_NEVER_CHECK_SUBJECT);
    named = SSL_set_tlsext_host_name(ssl, m_host.c_str()) == 1 && SSL_set1_host(ssl, m_host.c_str()) == 1;
  }
  if (!named) {
    return false;
  }
  if (SSL_SESSION *session = TlsSessions::instance().find(m_host, m_port)) {
    SSL_set_session(ssl, session);
  }
  return true;
}

bool TlsTransport::acceptPeer(std::string &reason) {
  // The handshake has verified the chain and the name; this is a second look.
  SSL *ssl = m_stream->ssl();
  const long verifyResult = SSL_get_verify_result(ssl);
  if (SSL_get0_peer_certificate(ssl) == nullptr) {
    reason = "no certificate";
    return false;
  }
  if (verifyResult != X509_V_OK) {
    reason = X509_verify_cert_error_string(verifyResult);
    return false;
  }
  return SSL_session_reused(ssl) != 1 || verifyAgain(ssl, reason);
}

int TlsTransport::connect(const std::string &host, std::uint16_t port) {
  close();
  if (host.empty() || port == 0) {
    return -1;
  }
  configureContext();
  m_host = host;
  m_port = port;
  m_deadlineLogged = false;
  const ACE_Time_Value start = ACE_OS::gettimeofday();
  m_deadline = start + milliseconds(exchangeTimeout());

  ACE_INET_Addr address;
  if (address.set(port, host.c_str(), 1, AF_UNSPEC) == -1) {
    ACE_ERROR((LM_ERROR, ACE_TEXT("%N:%l: cannot resolve %C\n"), host.c_str()));
    return -1;
  }

  const ACE_Time_Value connectDeadline = std::min(m_deadline, start + milliseconds(connectTimeout()));
  TlsConnector connector;
  do {
    ACE_Time_Value remaining = connectDeadline - ACE_OS::gettimeofday();
    if (remaining <= ACE_Time_Value::zero) {
      ACE_ERROR((LM_ERROR, ACE_TEXT("%N:%l: connecting to %C:%d timed out\n"), host.c_str(), int(port)));
      break;
    }
    if (!prepareStream()) {
      ACE_ERROR((LM_ERROR, ACE_TEXT("%N:%l: cannot prepare a TLS connection to %C\n"), host.c_str()));
      ERR_clear_error();
      break;
    }
    errno = 0;
    if (connector.connect(*m_stream, address, &remaining) == 0) {
      std::string reason;
      if (acceptPeer(reason)) {
        m_connected = true;
        return 0;
      }
      ACE_ERROR((LM_ERROR, ACE_TEXT("%N:%l: the certificate of %C:%d was not accepted: %C\n"), host.c_str(), int(port),
                 reason.c_str()));
      TlsSessions::instance().forget(host, port);
      m_stream->close();
    } else {
      const int error = errno;
      std::string reason = connector.failure();
      if (reason.empty()) {
        reason = error == ETIME || error == ETIMEDOUT || error == EWOULDBLOCK ? "timed out" : std::strerror(error);
      }
      ACE_ERROR((LM_ERROR, ACE_TEXT("%N:%l: cannot connect to %C:%d: %C\n"), host.c_str(), int(port), reason.c_str()));
    }
    ERR_clear_error();
  } while (address.next());

  m_stream.reset();
  return -1;
}

bool TlsTransport::waitToRetry(int sslError) {
  if (sslError != SSL_ERROR_WANT_READ && sslError != SSL_ERROR_WANT_WRITE) {
    // The peer closed the connection or it failed.
    ERR_clear_error();
    return false;
  }
  const ACE_Time_Value silence = milliseconds(readTimeout());
  const ACE_Time_Value left = m_deadline - ACE_OS::gettimeofday();
  const bool deadlineFirst = left <= silence;
  ACE_Time_Value wait = deadlineFirst ? left : silence;
  errno = ETIME;
  if (wait > ACE_Time_Value::zero && ACE::handle_ready(m_stream->get_handle(), &wait, sslError == SSL_ERROR_WANT_READ,
                                                       sslError == SSL_ERROR_WANT_WRITE, false) == 1) {
    return true;
  }
  if (errno != ETIME) {
    ACE_ERROR((LM_ERROR, ACE_TEXT("%N:%l: waiting for %C:%d failed: %C\n"), m_host.c_str(), int(m_port),
               std::strerror(errno)));
  } else if (!deadlineFirst) {
    ACE_ERROR((LM_ERROR, ACE_TEXT("%N:%l: %C:%d was silent for %d ms\n"), m_host.c_str(), int(m_port), readTimeout()));
  } else if (!m_deadlineLogged) {
    m_deadlineLogged = true;
    ACE_ERROR((LM_ERROR, ACE_TEXT("%N:%l: the exchange with %C:%d took longer than %d ms\n"), m_host.c_str(),
               int(m_port), exchangeTimeout()));
  }
  return false;
}

std::size_t TlsTransport::transfer(char *data, std::size_t length, bool sending) {
  if (!m_connected) {
    return 0;
  }
  SSL *ssl = m_stream->ssl();
  std::size_t done = 0;
  while (done < length) {
    // A read or write the TLS layer could not finish is repeated with the same arguments.
    const int step = static_cast<int>(std::min<std::size_t>(length - done, INT_MAX));
    ERR_clear_error();
    const int count = sending ? SSL_write(ssl, data + done, step) : SSL_read(ssl, data + done, step);
    if (count > 0) {
      done += static_cast<std::size_t>(count);
    } else if (!waitToRetry(SSL_get_error(ssl, count))) {
      break;
    }
  }
  return done;
}

std::size_t TlsTransport::send(const char *data, std::size_t length) {
  // Only read from: the buffer is handed to SSL_write.
  return transfer(const_cast<char *>(data), length, true);
}

std::size_t TlsTransport::receive(char *data, std::size_t length) { return transfer(data, length, false); }

void TlsTransport::close() {
  if (m_stream) {
    // A connection cut in the middle of a TLS message cannot be shut down in order: only the
    // socket is closed then.
    SSL *ssl = m_stream->ssl();
    const bool orderly = m_connected && ssl != nullptr && SSL_is_init_finished(ssl);
    if (orderly) {
      m_stream->close_reader();
    }
    if (!orderly || m_stream->close() == -1) {
      // The TLS layer could not shut down cleanly; the socket must still go.
      m_stream->peer().close();
      m_stream->set_handle(ACE_INVALID_HANDLE);
    }
    ERR_clear_error();
    m_stream.reset();
  }
  m_connected = false;
}
