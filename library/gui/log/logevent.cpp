/*
 * Gathers the context of an audited action in an extension map and writes it as one CEF line. The
 * constructors enter process, host, user, server and session first; a format method then tests the
 * audit gate, runs parse, and passes through formatLine, which joins the map, logs the line and
 * returns it. As the first value of a key stays, what a constructor entered wins over what parse
 * adds later. The identity override, the address resolver and the resolved addresses are shared by
 * all events of the process.
 */
#include "logevent.h"

#include "network/registry.h"
#include "network/serverrequest.h"

#include <ace/INET_Addr.h>
#include <ace/Log_Msg.h>
#include <ace/Null_Mutex.h>
#include <ace/Singleton.h>

#include <QCoreApplication>

#include <pwd.h>
#include <sys/types.h>
#include <unistd.h>

#include <vector>

namespace {

const char *const LabelContext = "ClientLogEvent";
// Must equal the context in the QT_TRANSLATE_NOOP marks of the key table below; with another
// context the lookup finds no translation and the bare key is written.
const char *const MessageContext = "ReplyLogEvent";

// While set, it replaces the system's identity as a whole: a host or user name left out of it is
// left out of the line too.
std::optional<LocalIdentity> g_identityOverride;

// Empty means that systemAddress does the lookup.
ClientLogEvent::AddressResolver g_resolver;
// The numeric address of each server host name met so far, also when it had none.
std::map<std::string, std::string> g_addresses;

// Asks the account database for the effective user first, then the login name. With neither there
// is no value, and the line goes without "suser".
std::optional<std::string> effectiveUserName() {
  // sysconf gives -1 when the system states no size; 16384 bytes are taken then.
  long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
  std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384u);
  passwd entry{};
  passwd *found = nullptr;
  // getpwuid_r also returns 0 when the user has no account, leaving found null, so both are
  // tested. The name points into buffer and has to be copied before the function returns.
  if (::getpwuid_r(::geteuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
      found->pw_name != nullptr && found->pw_name[0] != '\0')
    return std::string(found->pw_name);
  if (const char *login = ::getlogin())
    return std::string(login);
  return std::nullopt;
}

LocalIdentity systemIdentity() {
  LocalIdentity identity;
  identity.processId = static_cast<std::int32_t>(::getpid());
  // One byte more than gethostname may fill, so that a cut name still ends.
  char host[257] = {};
  // When gethostname fails, hostName keeps no value and "shost" is left out.
  if (::gethostname(host, 256) == 0)
    identity.hostName = std::string(host);
  identity.userName = effectiveUserName();
  return identity;
}

// Resolves through ACE, which may have to ask a name server and wait for it; serverAddress
// therefore stands in front of it. A failure of either step gives the empty text.
std::string systemAddress(const std::string &hostName) {
  ACE_INET_Addr address;
  // Port 0 is a filler: the numeric address alone is read back.
  if (address.set(static_cast<u_short>(0), hostName.c_str()) != 0)
    return std::string();
  char text[INET6_ADDRSTRLEN + 1] = {};
  if (address.get_host_addr(text, sizeof text) == nullptr)
    return std::string();
  return std::string(text);
}

std::string serverAddress(const std::string &hostName) {
  if (hostName.empty())
    return std::string();
  const auto kept = g_addresses.find(hostName);
  if (kept != g_addresses.end())
    return kept->second;
  std::string address = g_resolver ? g_resolver(hostName) : systemAddress(hostName);
  // An empty result is kept as well, so a host that could not be resolved is not asked for again
  // with each event. It stays without "dst" until setAddressResolver clears the map.
  g_addresses.emplace(hostName, address);
  return address;
}

std::string utf8(const QString &text) { return text.toUtf8().toStdString(); }

// The message keys of the server's error codes 3 to 44, in the order of the codes.
const char *const ServerErrorMessageKeys[] = {
    QT_TRANSLATE_NOOP("ReplyLogEvent", "DatabaseErMsg"),
    QT_TRANSLATE_NOOP("ReplyLogEvent", "DatabaseExecuteStatementErMsg"),
    QT_TRANSLATE_NOOP("ReplyLogEvent", "DatabasePrepareStatementErMsg"),
    QT_TRANSLATE_NOOP("ReplyLogEvent", "ProtoParseFromStringErMsg"),
    QT_TRANSLATE_NOOP("ReplyLogEvent", "ProtoSerializeToStringErMsg"),
    QT_TRANSLATE_NOOP("ReplyLogEvent", "ServiceBadDocumentIdErMsg"),
    QT_TRANSLATE_NOOP("ReplyLogEvent", "ServiceBadDocumentKeyIdErMsg"),
    QT_TRANSLATE_NOOP("ReplyLogEvent", "ServiceBadDocumentSysEndErMsg"),
    QT_TRANSLATE_NOOP("ReplyLogEvent", "ServiceBadFolderIdErMsg"),
    QT_TRANSLATE_NOOP("ReplyLogEvent", "ServiceBadFolderKeyIdErMsg"),
    QT_TRANSLATE_NOOP("ReplyLogEvent", "ServiceBadGroupIdErMsg"),
    QT_TRANSLATE_NOOP("ReplyLogEvent", "ServiceBadGroupKeyIdErMsg"),
    QT_TRANSLATE_NOOP("ReplyLogEvent", "ServiceBadIdErMsg"),
    QT_TRANSLATE_NOOP("ReplyLogEvent", "ServiceBadMessageDocumentDocumentIdErMsg"),
    QT_TRANSLATE_NOOP("ReplyLogEvent", "ServiceBadMessageDocumentMessageIdErMsg"),
    QT_TRANSLATE_NOOP("ReplyLogEvent", "ServiceBadMessageFolderIdErMsg"),
    QT_TRANSLATE_NOOP("ReplyLogEvent", "ServiceBadMessageFolderNameErMsg"),
    QT_TRANSLATE_NOOP("ReplyLogEvent", "ServiceBadMessageFolderParentIdErMsg"),
    QT_TRANSLATE_NOOP("ReplyLogEvent", "ServiceBadMessageFolderUserIdErMsg"),
    QT_TRANSLATE_NOOP("ReplyLogEvent", "ServiceBadMessageIdErMsg"),
    QT_TRANSLATE_NOOP("ReplyLogEvent", "ServiceBadMessageSubjectErMsg"),
    QT_TRANSLATE_NOOP("ReplyLogEvent", "ServiceBadMessageTimeDifferentialErMsg"),
    QT_TRANSLATE_NOOP("ReplyLogEvent", "ServiceBadMessageUserIdErMsg"),
    QT_TRANSLATE_NOOP("ReplyLogEvent", "ServiceBadMessageUserMessageIdErMsg"),
    QT_TRANSLATE_NOOP("ReplyLogEvent", "ServiceBadMessageUserUserIdErMsg"),
    QT_TRANSLATE_NOOP("ReplyLogEvent", "ServiceBadNameErMsg"),
    QT_TRANSLATE_NOOP("ReplyLogEvent", "ServiceBadPasswordErMsg"),
    QT_TRANSLATE_NOOP("ReplyLogEvent", "ServiceBadSequenceValueErMsg"),
    QT_TRANSLATE_NOOP("ReplyLogEvent", "ServiceBadServerTimezoneErMsg"),
    QT_TRANSLATE_NOOP("ReplyLogEvent", "ServiceBadSessionIdErMsg"),
    QT_TRANSLATE_NOOP("ReplyLogEvent", "ServiceBadUserGroupGroupIdErMsg"),
    QT_TRANSLATE_NOOP("ReplyLogEvent", "ServiceBadUserGroupIdErMsg"),
    QT_TRANSLATE_NOOP("ReplyLogEvent", "ServiceBadUserIdErMsg"),
    QT_TRANSLATE_NOOP("ReplyLogEvent", "ServiceCannotAllocateMessageBlockErMsg"),
    QT_TRANSLATE_NOOP("ReplyLogEvent", "ServiceDecryptionAuthenticationErMsg"),
    QT_TRANSLATE_NOOP("ReplyLogEvent", "ServiceEncryptionAuthenticationErMsg"),
    QT_TRANSLATE_NOOP("ReplyLogEvent", "ServiceInsertSessionRecordErMsg"),
    QT_TRANSLATE_NOOP("ReplyLogEvent", "ServiceInvalidMajorProtocolErMsg"),
    QT_TRANSLATE_NOOP("ReplyLogEvent", "ServiceInvalidMinorProtocolErMsg"),
    QT_TRANSLATE_NOOP("ReplyLogEvent", "ServiceNoDataFoundErMsg"),
    QT_TRANSLATE_NOOP("ReplyLogEvent", "ServiceNoUserFoundErMsg"),
    QT_TRANSLATE_NOOP("ReplyLogEvent", "ServiceVerifyMessageDatabaseErMsg"),
};
const char *const UnknownErrorMessageKey = QT_TRANSLATE_NOOP("ReplyLogEvent", "UnknownErMsg");
// Code minus FirstServerError is the index into the table: 3 gives 0, 8 gives 5
// ("ServiceBadDocumentIdErMsg"), 44 gives 41.
constexpr std::int32_t FirstServerError = common::DatabaseEr;
constexpr std::int32_t LastServerError = common::ServiceVerifyMessageDatabaseEr;
// Checks the number of keys, 44 - 3 + 1 = 42, and not their order: two keys exchanged would still
// compile and name the wrong error. A new code needs its key at the matching place.
static_assert(sizeof ServerErrorMessageKeys / sizeof ServerErrorMessageKeys[0] ==
                  std::size_t(LastServerError) - std::size_t(FirstServerError) + 1,
              "one message key per server error code");

}  // namespace

// --- LogEvent ---------------------------------------------------------------------------------

LogEvent::LogEvent(QObject *parent) : QObject(parent), m_version("CEF:0"), m_deviceVendor("Keltorin") {
  const LocalIdentity identity = localIdentity();
  // Entered without escaping, since a decimal number holds none of the characters that need it.
  m_extensions.emplace("spid", std::to_string(identity.processId));
  if (identity.hostName)
    addExtension("shost", *identity.hostName);
  if (identity.userName)
    addExtension("suser", *identity.userName);
}

LogEvent::~LogEvent() = default;

// Values are escaped on entry, so the map holds text ready for the line and formatLine copies it
// as it is. Code that writes to m_extensions directly has to escape for itself.
void LogEvent::addExtension(const std::string &key, const std::string &value) {
  m_extensions.emplace(key, escapeExtensionValue(value));
}

void LogEvent::addExtension(const std::string &key, std::int32_t value) {
  m_extensions.emplace(key, std::to_string(value));
}

void LogEvent::addExtension(const std::string &key, std::uint32_t value) {
  m_extensions.emplace(key, std::to_string(value));
}

// An event with nothing to read needs no parse of its own: true lets it be written with its
// context alone.
bool LogEvent::parse() { return true; }

// For example, a=b\c becomes a\=b\\c. A bar passes unchanged, as it separates fields in the header
// and not in the extension.
std::string LogEvent::escapeExtensionValue(const std::string &value) {
  std::string escaped;
  escaped.reserve(value.size());
  for (const char c : value) {
    switch (c) {
    case '\\':
      escaped += "\\\\";
      break;
    case '=':
      escaped += "\\=";
      break;
    case '\r':
      escaped += "\\r";
      break;
    case '\n':
      escaped += "\\n";
      break;
    default:
      escaped += c;
    }
  }
  return escaped;
}

// For example, a|b=c becomes a\|b=c: the equals sign has no meaning in the header and stays bare.
std::string LogEvent::escapeHeaderField(const std::string &field) {
  std::string escaped;
  escaped.reserve(field.size());
  for (const char c : field) {
    switch (c) {
    case '\\':
      escaped += "\\\\";
      break;
    case '|':
      escaped += "\\|";
      break;
    case '\r':
    case '\n':
      escaped += ' ';
      break;
    default:
      escaped += c;
    }
  }
  return escaped;
}

// The system is asked anew at each call, and the constructor calls this once per event; an
// override spares those system calls.
LocalIdentity LogEvent::localIdentity() { return g_identityOverride ? *g_identityOverride : systemIdentity(); }

void LogEvent::setLocalIdentity(std::optional<LocalIdentity> identity) { g_identityOverride = std::move(identity); }

// --- ClientLogEvent ---------------------------------------------------------------------------

ClientLogEvent::ClientLogEvent(QObject *parent) : LogEvent(parent) {
  // Replaces the vendor set by the base constructor. If any of these three texts is empty,
  // formatLine leaves out the whole header.
  m_deviceVendor = utf8(QCoreApplication::organizationName());
  m_deviceProduct = utf8(QCoreApplication::applicationName());
  m_deviceVersion = utf8(QCoreApplication::applicationVersion());

  // The port as configured; the address as resolved when the host name was first met.
  const std::int32_t port = serverPort();
  // 0 stands for no port, and likewise below for no user and no session; those keys are then
  // missing from the line instead of showing a zero.
  if (port != 0)
    addExtension("dpt", port);
  const std::string address = serverAddress(serverHost());
  if (!address.empty())
    addExtension("dst", address);

  const std::uint32_t userId = registry()->userId();
  if (userId != 0)
    addExtension("duid", userId);
  // The cast selects the unsigned overload of addExtension, so the number is written without a
  // minus sign.
  const auto session = static_cast<std::uint32_t>(sessionId());
  if (session != 0)
    addExtension("externalId", session);
}

ClientLogEvent::~ClientLogEvent() = default;

bool ClientLogEvent::isAuditFlagSet(int bit) {
  // A shift by a negative count or by the full width of the word is undefined, so a bit outside 0
  // to 31 counts as not set.
  if (bit < 0 || bit > 31)
    return false;
  return (registry()->audits() >> bit) & 1u;
}

// The severity starts at 0, which keeps the gate closed. A derived event has to set it before
// format is called; parse is too late, because the gate is tested before it.
bool ClientLogEvent::isAuditEnabled() const {
  return m_severity >= 1 && m_severity <= 10 && isAuditFlagSet(m_severity);
}

bool ClientLogEvent::isDetailEnabled() const {
  // Severity 3 has its gate at bit 3 and its details at bit 13. The range test keeps severity 11,
  // whose gate would be bit 11, from reading the detail bit of severity 1.
  return m_severity >= 1 && m_severity <= 10 && isAuditFlagSet(m_severity + 10);
}

int ClientLogEvent::logPriority(int severity) {
  switch (severity) {
  case 1:
  case 4:
    return LM_INFO;
  case 2:
  case 5:
  case 7:
  case 9:
    return LM_WARNING;
  case 3:
  case 6:
  case 8:
  case 10:
    return LM_ERROR;
  // 0 is the mark by which formatLine knows to log nothing.
  default:
    return 0;
  }
}

std::string ClientLogEvent::formatLine(Outcome outcome) {
  // The outcome goes into the map like any other key, so it appears in key order and not at the
  // end, and an "outcome" entered earlier stays. NoOutcome adds nothing.
  if (outcome == Failure)
    addExtension("outcome", std::string("failure"));
  else if (outcome == Success)
    addExtension("outcome", std::string("success"));

  std::string extensionText;
  // The map's order is the line's order: "dpt", "dst", "duid", "externalId", "outcome". Keys are
  // written unescaped and so must hold no space or equals sign.
  for (const auto &[key, value] : m_extensions) {
    if (!extensionText.empty())
      extensionText += ' ';
    extensionText += key;
    extensionText += '=';
    extensionText += value;
  }

  std::string line;
  // The header is written whole or not at all: with one of these texts empty the line is the
  // extension alone. The signature id and the severity are not tested, so a 0 there is written as
  // a number.
  if (!m_version.empty() && !m_deviceVendor.empty() && !m_deviceProduct.empty() && !m_deviceVersion.empty() &&
      !m_name.empty()) {
    // With signature 12 and severity 3 this gives CEF:0|Vendor|Product|1.0|12|Name|3| and the
    // extension follows the last bar directly.
    line = escapeHeaderField(m_version) + '|' + escapeHeaderField(m_deviceVendor) + '|' +
           escapeHeaderField(m_deviceProduct) + '|' + escapeHeaderField(m_deviceVersion) + '|' +
           std::to_string(m_signatureId) + '|' + escapeHeaderField(m_name) + '|' + std::to_string(m_severity) + '|';
  }
  line += extensionText;

  // The line is always an argument, never the format. The backends that write records one by
  // one (the system log) drop the line feed; the stream backends need it to end the record.
  const int priority = logPriority(m_severity);
  // %C takes a narrow string even where ACE_TEXT makes the format a wide one. Without a priority
  // nothing is logged, but the caller still gets the line.
  if (priority != 0)
    ACE_DEBUG((static_cast<ACE_Log_Priority>(priority), ACE_TEXT("%C\n"), line.c_str()));
  return line;
}

// A key without a translation comes back as the key itself.
std::string ClientLogEvent::labelText(const char *key) { return utf8(QCoreApplication::translate(LabelContext, key)); }

void ClientLogEvent::setAddressResolver(AddressResolver resolver) {
  g_resolver = std::move(resolver);
  // Otherwise hosts already met would keep the address that the former resolver gave.
  g_addresses.clear();
}

// --- RequestLogEvent --------------------------------------------------------------------------

RequestLogEvent::RequestLogEvent(common::Opcode majorOpcode, common::Opcode minorOpcode, const std::string &request,
                                 QObject *parent)
    : ClientLogEvent(parent), m_majorOpcode(majorOpcode), m_minorOpcode(minorOpcode), m_request(request) {}

RequestLogEvent::~RequestLogEvent() = default;

std::string RequestLogEvent::format() {
  // The gate first: with the gate closed the request is not read.
  if (!isAuditEnabled() || !parse())
    return std::string();
  // A local action has no server reply to judge it by, so the line carries no "outcome".
  return formatLine(NoOutcome);
}

// --- ReplyLogEvent ----------------------------------------------------------------------------

ReplyLogEvent::ReplyLogEvent(common::Opcode majorOpcode, common::Opcode minorOpcode, const std::string &request,
                             common::Ercode majorErcode, common::Ercode minorErcode, const std::string &reply,
                             QObject *parent)
    : ClientLogEvent(parent),
      m_majorOpcode(majorOpcode),
      m_minorOpcode(minorOpcode),
      m_request(request),
      m_majorErcode(majorErcode),
      m_minorErcode(minorErcode),
      m_reply(reply) {}

ReplyLogEvent::~ReplyLogEvent() = default;

std::string ReplyLogEvent::format() {
  // The gate is tested first, so parse does not run for an event that is not to be written.
  if (!isAuditEnabled() || !parse())
    return std::string();
  // The major code alone decides between success and failure; the minor code is not looked at
  // here.
  if (m_majorErcode == common::NoEr)
    return formatSuccess();
  // A negative code shows as its unsigned 32-bit value.
  addExtension("reason", static_cast<std::uint32_t>(m_majorErcode));
  // The reason's number is in every failure line, its translated text only when the detail bit of
  // the severity is set.
  if (isDetailEnabled())
    addExtension("msg", utf8(QCoreApplication::translate(MessageContext, errorMessageKey(m_majorErcode))));
  return formatFailure();
}

// Called after parse. An override can add extensions for its outcome, but has to end in
// formatLine, which is what builds and logs the line.
std::string ReplyLogEvent::formatSuccess() { return formatLine(Success); }

// "reason" and "msg" are already in the map when this runs, so an override cannot change them
// through addExtension.
std::string ReplyLogEvent::formatFailure() { return formatLine(Failure); }

const char *ReplyLogEvent::errorMessageKey(common::Ercode majorErcode) {
  // Both ends are tested before the subtraction, as any other code, a negative one included, would
  // index outside the table; such codes get the "UnknownErMsg" key.
  if (majorErcode >= FirstServerError && majorErcode <= LastServerError)
    return ServerErrorMessageKeys[majorErcode - FirstServerError];
  return UnknownErrorMessageKey;
}
