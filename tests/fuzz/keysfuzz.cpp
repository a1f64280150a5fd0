// Fuzzing of what the client reads out of keys that came from the server: the document and
// folder key readers (names, dates, hours, region, session, verifier, permission bits), the
// validators that decide whether a key may be used now, the passcode check against the stored
// verifier, the writers' copy and the equality of keys, and the rows of the keyring and held
// keys lists; and the time-zone region lookup with its texts.
//
// The input's first byte picks the case and the moment "now" (the clock is fixed, stepping
// through the spring change of daylight-saving time); the rest is a DocumentKey or FolderKey
// record, or a region name. The texts and validators throw on dates and hours they cannot
// read (the callers catch std::exception); anything else that escapes is a finding.

#include "core/clock.h"
#include "network/cryptographer.h"
#include "model/documentkeyitemmodel.h"
#include "core/documentkeyreader.h"
#include "model/documentkeysitemmodel.h"
#include "core/documentkeyvalidator.h"
#include "core/documentkeywriter.h"
#include "model/folderkeyitemmodel.h"
#include "core/folderkeyreader.h"
#include "model/folderkeysitemmodel.h"
#include "core/folderkeyvalidator.h"
#include "core/folderkeywriter.h"
#include "core/regiontime.h"
#include "core/timezonedatabase.h"
#include "model/treeitem.h"

#include <ace/Log_Msg.h>
#include <ace/Null_Mutex.h>
#include <ace/Singleton.h>

#include <boost/date_time/posix_time/posix_time.hpp>

#include <QGuiApplication>

#include <cstdint>
#include <cstdlib>
#include <exception>
#include <functional>
#include <string>

namespace {

TimeZoneDatabase *timeZones() { return ACE_Singleton<TimeZoneDatabase, ACE_Null_Mutex>::instance(); }

void setUp() {
  static QGuiApplication *application = nullptr;
  if (application != nullptr)
    return;
  qputenv("QT_QPA_PLATFORM", "offscreen");
  qputenv("TZ", "UTC");
  static int argc = 1;
  static char name[] = "fuzz_keys";
  static char *argv[] = {name, nullptr};
  application = new QGuiApplication(argc, argv);
  ACE_LOG_MSG->priority_mask(0, ACE_Log_Msg::PROCESS);
  timeZones()->load(TIMEZONE_CSV);
  // A deployment's digest suffixes: without them the passcode check stops at the digest.
  Cryptographer *cryptographer = ::cryptographer();
  cryptographer->setPasswordDigestSuffix("5A1E0C3F9B7D24E6A8C0F1D3B5E7092C");
  cryptographer->setUserNameDigestSuffix("C2907E5B3D1F0C8A6E42D7B9F3C0E1A5");
}

// Reads one text as the windows do: a text the date library cannot read is left out.
void readText(const std::function<std::string()> &read) {
  try {
    read();
  } catch (const std::exception &) {
  }
}

struct DocumentKind {
  using Key = DocumentKey;
  using Reader = DocumentKeyReader;
  using Writer = DocumentKeyWriter;
  using Validator = DocumentKeyValidator;
  using Keyring = DocumentKeyItemModel;
  using Held = DocumentKeysItemModel;
  static TreeItem *fillKeyring(TreeItem *item, const Key &key) { return Keyring::setDocumentKey(item, key); }
  static Key &readKeyring(Key &key, const TreeItem *item) { return Keyring::documentKey(key, item); }
  static TreeItem *fillHeld(TreeItem *item, const Key &key) { return Held::setDocumentKey(item, key); }
  static void readOwnTexts(const Reader &reader) {
    readText([&] { return reader.documentName() + reader.documentRevision() + reader.documentRevisionText(); });
  }
};

struct FolderKind {
  using Key = FolderKey;
  using Reader = FolderKeyReader;
  using Writer = FolderKeyWriter;
  using Validator = FolderKeyValidator;
  using Keyring = FolderKeyItemModel;
  using Held = FolderKeysItemModel;
  static TreeItem *fillKeyring(TreeItem *item, const Key &key) { return Keyring::setFolderKey(item, key); }
  static Key &readKeyring(Key &key, const TreeItem *item) { return Keyring::folderKey(key, item); }
  static TreeItem *fillHeld(TreeItem *item, const Key &key) { return Held::setFolderKey(item, key); }
  static void readOwnTexts(const Reader &reader) {
    readText([&] { return reader.folderName(); });
  }
};

template <class Kind>
void fuzzKey(const std::string &bytes, bool checkPasscode) {
  typename Kind::Key key;
  if (!key.ParseFromString(bytes))
    return;
  const typename Kind::Reader reader(key);
  readText([&] { return reader.userFullName() + reader.userNameLastFirst() + reader.description(); });
  readText([&] { return reader.creationDateText(); });
  readText([&] { return reader.expirationDateText(); });
  readText([&] { return reader.activeHoursText(); });
  readText([&] { return reader.sessionDurationText(); });
  Kind::readOwnTexts(reader);
  for (std::size_t bit = 0; bit < 64; ++bit)
    reader.hasPermission(bit);
  reader.hasNoPermissions();
  reader.isActiveInAnyMonth();
  reader.isActiveOnAnyDay();

  try {
    const typename Kind::Validator validator(key, timeZones()->database());
    validator.conditions();
  } catch (const std::exception &) {
  }

  // The passcode check stretches the typed passcode (thousands of hash rounds): it runs only
  // when asked, so that the rest keeps its pace.
  const std::string verifier = reader.password();
  if (checkPasscode && !verifier.empty()) {
    const Cryptographer *cryptographer = ::cryptographer();
    try {
      cryptographer->checkVerifier(cryptographer->passwordDigest("1234"), verifier);
    } catch (const std::exception &) {
    }
  }

  // A copy through the writer is the same key for editing purposes.
  typename Kind::Key copy;
  typename Kind::Writer(copy).assign(reader);
  Kind::Reader::equals(reader, typename Kind::Reader(copy));

  // The rows of the keyring window (read back into a key) and of the held keys window.
  typename Kind::Keyring keyring;
  keyring.insertRows(0, 1);
  typename Kind::Key edited;
  Kind::readKeyring(edited, Kind::fillKeyring(keyring.item(keyring.index(0, 0)), key));
  typename Kind::Held held;
  held.insertRows(0, 1);
  Kind::fillHeld(held.item(held.index(0, 0)), key);
}

void fuzzRegion(const std::string &bytes) {
  // Two bytes of time of day, as the hours page's editors give it, then the region's name.
  const int hours = bytes.size() > 0 ? static_cast<unsigned char>(bytes[0]) % 24 : 0;
  const int minutes = bytes.size() > 1 ? static_cast<unsigned char>(bytes[1]) % 60 : 0;
  const std::string name = bytes.size() > 2 ? bytes.substr(2) : std::string();
  const TimeZoneRegion region(name);
  region.standardName();
  region.dstName();
  region.dstPeriodText();
  const TimeZoneRegion utc("UTC");
  const RegionTime from(hours, minutes, 0, region);
  const RegionTime to(23 - hours, 59 - minutes, 59, region);
  from.text12(utc);
  to.text12(region);
  from.text24(to);
  timeZones()->setTimeZone(name);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  setUp();
  if (size == 0)
    return 0;
  const unsigned selector = data[0];
  const std::string bytes(reinterpret_cast<const char *>(data + 1), size - 1);
  // From Saturday 7 March 2026, midnight UTC, in steps of sixteen hours to early April.
  Clock::setFixedTime(boost::posix_time::ptime(boost::gregorian::date(2026, 3, 7)) +
                      boost::posix_time::hours(16 * ((selector & 0x7f) / 3)));
  switch ((selector & 0x7f) % 3) {
  case 0:
    fuzzKey<DocumentKind>(bytes, (selector & 0x80) != 0);
    break;
  case 1:
    fuzzKey<FolderKind>(bytes, (selector & 0x80) != 0);
    break;
  default:
    fuzzRegion(bytes);
    break;
  }
  return 0;
}
