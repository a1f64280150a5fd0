// Requests about keys: the held keys of the keyring windows, the document a key opens and the
// users who already hold a key. Exact texts, built without any window.
#include "tests/testsupport/testsupport.h"

#include "core/keyrequests.h"
#include "core/securitydescriptorbits.h"

#include <QtTest>

#include <functional>

namespace {

// The expected clauses further down spell these ids out as 4242 and 7, so changing either constant
// means changing those texts as well.
constexpr std::uint32_t UserId = 4242;
constexpr std::uint32_t Me = 7;

// A request's first table, first where clause, first order clause (or nothing) and its
// table, where, order and for clause counts.
template <typename Request>
QStringList describe(const Request &request) {
  // The first table name and the first where clause are read before anything is counted, so a
  // request passed here must carry at least one of each. Only the order clause may be missing. In
  // the last entry the for clause shows as 1 or 0: "1 1 1 0" means one table text, one where text,
  // one order text and no for clause.
  const SqlClauses &clauses = request.sql_clauses();
  return QStringList{QString::fromStdString(request.table_name(0)), QString::fromStdString(clauses.where_clause(0)),
                     clauses.order_by_clause_size() > 0 ? QString::fromStdString(clauses.order_by_clause(0))
                                                        : QString(),
                     QStringLiteral("%1 %2 %3 %4")
                         .arg(request.table_name_size())
                         .arg(clauses.where_clause_size())
                         .arg(clauses.order_by_clause_size())
                         .arg(clauses.has_for_clause())};
}

// Sets just the id, the owner and the name. The keyring tests find the id in the SQL text and both
// id and name in the request's own fields.
Folder folder(std::uint32_t id, const std::string &name) {
  Folder record;
  record.set_folder_id(id);
  record.set_folder_user_id(Me);
  record.set_folder_name(name);
  return record;
}

Document document(std::uint32_t id, const std::string &name) {
  Document record;
  record.set_document_id(id);
  record.set_document_user_id(Me);
  record.set_document_name(name);
  return record;
}

// Keeps the order of the repeated field, so comparing two such lists also checks the order of
// tables and conditions, not just their presence.
QStringList asList(const google::protobuf::RepeatedPtrField<std::string> &texts) {
  QStringList list;
  for (const std::string &text : texts)
    list << QString::fromStdString(text);
  return list;
}

}  // namespace

// Qt Test runs each private slot as a test, and a slot with a partner ending in _data once per row
// of that partner. The tests compare the requests that the builders return, so no database or
// connection takes part. A change to a builder's wording, even to the order of its conditions,
// shows up here as a failure.
class TestKeyRequests : public QObject {
  Q_OBJECT

private slots:
  void heldKeysSelects_data();
  void heldKeysSelects();
  void documentOfKey_data();
  void documentOfKey();
  void keyHolders_data();
  void keyHolders();
  void browserKeyListings_data();
  void browserKeyListings();
  void keyListingsAskForTheKeyDescriptor();
  void keyringRequestsNameTheirWindow();
  void changedDescriptorAttributes_data();
  void changedDescriptorAttributes();
};

// Column types must match what heldKeysSelects fetches. The order is a single text because one
// order clause is expected.
void TestKeyRequests::heldKeysSelects_data() {
  QTest::addColumn<bool>("folder");
  QTest::addColumn<QStringList>("tables");
  QTest::addColumn<QStringList>("where");
  QTest::addColumn<QString>("order");

  // Three tables are named one by one and tied together by the last two conditions. The user row
  // is matched to document_user_id, so the user names in the result are those of the document's
  // owner, while the key's holder is fixed by the first condition. The expiry comparison is strict
  // and takes the time zone offset off the server's local time, which gives UTC.
  QTest::newRow("document keys")
      << false << QStringList{"vorn_document_key", "vorn_document", "vorn_user"}
      << QStringList{"document_key_user_id = 4242",
                     "document_key_security_descriptor..expiration_date > CURRENT_TIMESTAMP - CURRENT_TIMEZONE",
                     "document_key_document_id = document_id", "document_user_id = user_id"}
      << "document_key_creation_date";
  // The same shape for folders: key to folder by folder_key_folder_id, folder to its owner by
  // folder_user_id.
  QTest::newRow("folder keys")
      << true << QStringList{"vorn_folder_key", "vorn_folder", "vorn_user"}
      << QStringList{"folder_key_user_id = 4242",
                     "folder_key_security_descriptor..expiration_date > CURRENT_TIMESTAMP - CURRENT_TIMEZONE",
                     "folder_key_folder_id = folder_id", "folder_user_id = user_id"}
      << "folder_key_creation_date";
}

void TestKeyRequests::heldKeysSelects() {
  // This local hides the helper function folder() for the rest of the slot, so the helper cannot
  // be called by its plain name here.
  QFETCH(bool, folder);
  QFETCH(QStringList, tables);
  QFETCH(QStringList, where);
  QFETCH(QString, order);

  QStringList gotTables, gotWhere, gotOrder;
  // Both branches fill these, since the two request types share no common accessors for keys. The
  // descriptor columns have one type for both kinds of key and differ only in the prefix of their
  // texts, so one set of checks after the branches serves both.
  SecurityDescriptorColumns descriptor;
  QString prefix;
  if (folder) {
    const SelectFolderKeyRequest request = selectHeldFolderKeysRequest(UserId);
    gotTables = asList(request.table_name());
    gotWhere = asList(request.sql_clauses().where_clause());
    gotOrder = asList(request.sql_clauses().order_by_clause());
    const FolderKeyColumns &columns = request.folder_key_columns();
    QCOMPARE(columns.folder_key_folder_id(), std::string("folder_key_folder_id"));
    QCOMPARE(columns.folder_key_user_id(), std::string("folder_key_user_id"));
    QCOMPARE(columns.folder_key_creation_date(), std::string("folder_key_creation_date"));
    // This name comes from the joined folder table, so its text is folder_name, without the
    // folder_key_ prefix of the key's own columns.
    QCOMPARE(columns.folder_key_folder_name(), std::string("folder_name"));
    QCOMPARE(columns.folder_key_user_last_name(), std::string("user_last_name"));
    QCOMPARE(columns.folder_key_user_first_name(), std::string("user_first_name"));
    QCOMPARE(columns.folder_key_user_middle_name(), std::string("user_middle_name"));
    // An unset column field is one the request does not ask for. Folder keys leave out properties
    // as well as the description, whereas document keys below do ask for their properties.
    QVERIFY(!columns.has_folder_key_properties());
    QVERIFY(!columns.has_folder_key_description());
    // A held-key select is not about one folder, so the request's own id and name stay unset. The
    // keyring requests are the ones that fill them.
    QVERIFY(!request.has_folder_id() && !request.has_folder_name());
    descriptor = columns.folder_key_security_descriptor();
    prefix = QStringLiteral("folder_key_security_descriptor..");
  } else {
    const SelectDocumentKeyRequest request = selectHeldDocumentKeysRequest(UserId);
    gotTables = asList(request.table_name());
    gotWhere = asList(request.sql_clauses().where_clause());
    gotOrder = asList(request.sql_clauses().order_by_clause());
    const DocumentKeyColumns &columns = request.document_key_columns();
    QCOMPARE(columns.document_key_document_id(), std::string("document_key_document_id"));
    QCOMPARE(columns.document_key_user_id(), std::string("document_key_user_id"));
    // Properties and the document revision are asked for only on the document side of this test.
    QCOMPARE(columns.document_key_properties(), std::string("document_key_properties"));
    QCOMPARE(columns.document_key_creation_date(), std::string("document_key_creation_date"));
    QCOMPARE(columns.document_key_document_revision(), std::string("document_key_document_revision"));
    QCOMPARE(columns.document_key_document_name(), std::string("document_name"));
    QCOMPARE(columns.document_key_user_last_name(), std::string("user_last_name"));
    QCOMPARE(columns.document_key_user_first_name(), std::string("user_first_name"));
    QCOMPARE(columns.document_key_user_middle_name(), std::string("user_middle_name"));
    QVERIFY(!columns.has_document_key_description());
    QVERIFY(!request.has_document_id() && !request.has_document_name());
    descriptor = columns.document_key_security_descriptor();
    prefix = QStringLiteral("document_key_security_descriptor..");
  }
  QCOMPARE(gotTables, tables);
  QCOMPARE(gotWhere, where);
  // Wrapping the text in a list also checks the count: a second order clause would fail here.
  QCOMPARE(gotOrder, QStringList{order});
  // The double dot reaches an attribute inside the descriptor column, so each text is the column
  // name, two dots and the attribute, as in document_key_security_descriptor..active.
  QCOMPARE(QString::fromStdString(descriptor.active()), prefix + "active");
  QCOMPARE(QString::fromStdString(descriptor.active_region()), prefix + "active_region");
  QCOMPARE(QString::fromStdString(descriptor.active_from()), prefix + "active_from");
  QCOMPARE(QString::fromStdString(descriptor.active_to()), prefix + "active_to");
  QCOMPARE(QString::fromStdString(descriptor.password()), prefix + "password");
  QCOMPARE(QString::fromStdString(descriptor.permissions()), prefix + "permissions");
  QCOMPARE(QString::fromStdString(descriptor.session_duration()), prefix + "session_duration");
  QCOMPARE(QString::fromStdString(descriptor.expiration_date()), prefix + "expiration_date");
  // The presence checks matter here, because an unset string field reads as empty and would not
  // show whether the column was asked for.
  QVERIFY(!descriptor.has_audits() && !descriptor.has_expiration_action());
}

// hasRevision is a column of its own because a key without a revision is a different case from a
// key whose revision is set to an empty text.
void TestKeyRequests::documentOfKey_data() {
  QTest::addColumn<bool>("hasRevision");
  QTest::addColumn<QString>("revision");
  QTest::addColumn<QString>("where");
  QTest::addColumn<QString>("period");

  // The period spans the whole range of row versions. It is expected only where a past version
  // must be found, since without a for clause the select sees the current rows.
  const QString history = QStringLiteral("system_time FROM '1753-01-01 00:00:00.000000000000' TO "
                                         "'9999-12-31 00:00:00.000000000000'");
  QTest::newRow("no revision") << false << ""
                               << "document_id = 41"
                               << "";
  // The latest possible timestamp stands for the current version. It gives the same request as no
  // revision at all: the id alone, with no condition on sys_start and no period.
  QTest::newRow("current revision") << true << "9999-12-31 00:00:00.000000000000"
                                    << "document_id = 41"
                                    << "";
  // A past version is picked by the exact start of its row. The condition on sys_end leaves out a
  // row that is still in force, so a row starting at that time but never replaced is not returned.
  QTest::newRow("pinned revision")
      << true << "2024-03-01 09:30:00.000000000000"
      << "document_id = 41 AND sys_start = TIMESTAMP('2024-03-01 09:30:00.000000000000') AND "
         "sys_end <> '9999-12-31 00:00:00.000000000000'"
      << history;
  // Each of the four single quotes in the revision comes out as two, so the whole text stays
  // inside the TIMESTAMP literal and OR never becomes part of the condition.
  QTest::newRow("a quote in the revision is doubled")
      << true << "2024-03-01' OR '1'='1"
      << "document_id = 41 AND sys_start = TIMESTAMP('2024-03-01'' OR ''1''=''1') AND "
         "sys_end <> '9999-12-31 00:00:00.000000000000'"
      << history;
}

void TestKeyRequests::documentOfKey() {
  QFETCH(bool, hasRevision);
  QFETCH(QString, revision);
  QFETCH(QString, where);
  QFETCH(QString, period);

  DocumentKey key;
  key.set_document_key_document_id(41);
  key.set_document_key_user_id(7);
  key.set_document_key_properties(1);
  // Permissions are a bit mask, and DocumentPermission::View is the number of a bit, not a mask,
  // hence the shift.
  key.mutable_document_key_security_descriptor()->set_permissions(1u << DocumentPermission::View);
  key.mutable_document_key_security_descriptor()->set_expiration_date("2030-01-01 00:00:00.000000000000");
  // Without a revision the setter is not called at all, so the field stays absent rather than
  // empty.
  if (hasRevision)
    key.set_document_key_document_revision(revision.toStdString());

  const SelectDocumentRequest request = selectDocumentOfKey(key);
  QCOMPARE(request.table_name_size(), 1);
  QCOMPARE(request.table_name(0), std::string("vorn_document"));
  const DocumentColumns &columns = request.document_columns();
  // These eight columns only have to be asked for; the exact texts are compared for the folder id
  // and the body alone.
  for (const std::string &name :
       {columns.document_id(), columns.document_user_id(), columns.document_folder_id(), columns.document_name(),
        columns.document_description(), columns.sys_start(), columns.sys_end(), columns.document_body()})
    QVERIFY(!name.empty());
  QCOMPARE(columns.document_folder_id(), std::string("document_folder_id"));
  QCOMPARE(columns.document_body(), std::string("document_body"));
  // Neither the body format nor the document's own descriptor: the key's descriptor rules.
  QVERIFY(!columns.has_document_body_format());
  QVERIFY(!columns.has_document_security_descriptor());
  QVERIFY(!columns.has_document_properties());
  // The conditions are joined with AND inside one clause, unlike the held-key selects, which add
  // one clause per condition.
  QCOMPARE(request.sql_clauses().where_clause_size(), 1);
  QCOMPARE(QString::fromStdString(request.sql_clauses().where_clause(0)), where);
  // An unset for clause reads as an empty text, so this comparison alone would also pass for a
  // clause set to nothing. The next check tells the two apart.
  QCOMPARE(QString::fromStdString(request.sql_clauses().for_clause()), period);
  QCOMPARE(request.sql_clauses().has_for_clause(), !period.isEmpty());
  QCOMPARE(request.sql_clauses().order_by_clause_size(), 0);
  // The request carries the key itself along with the SQL. Generated messages have no equality
  // operator, so their serialized bytes are compared.
  QCOMPARE(request.document_key().SerializeAsString(), key.SerializeAsString());
}

// The ids are written with a u suffix because Qt Test requires the streamed value to have exactly
// the column's type, here quint32.
void TestKeyRequests::keyHolders_data() {
  QTest::addColumn<bool>("folder");
  QTest::addColumn<quint32>("id");
  QTest::addColumn<QString>("condition");

  QTest::newRow("document") << false << 7u
                            << "(user_id IN (SELECT document_key_user_id FROM vorn_document_key WHERE "
                               "document_key_document_id = 7))";
  QTest::newRow("folder") << true << 9u
                          << "(user_id IN (SELECT folder_key_user_id FROM vorn_folder_key WHERE "
                             "folder_key_folder_id = 9))";
  // 4294967295 is the highest 32-bit unsigned value. Formatted as a signed number it would come
  // out as -1, and the subselect would match nothing.
  QTest::newRow("largest id") << false << 4294967295u
                              << "(user_id IN (SELECT document_key_user_id FROM vorn_document_key WHERE "
                                 "document_key_document_id = 4294967295))";
}

void TestKeyRequests::keyHolders() {
  QFETCH(bool, folder);
  QFETCH(quint32, id);
  QFETCH(QString, condition);

  // Both builders return a select on users, so one set of checks covers both; the kind of key
  // shows only in the subselect.
  const SelectUserRequest request = folder ? selectFolderKeyHolders(id) : selectDocumentKeyHolders(id);
  QCOMPARE(asList(request.table_name()), QStringList{"vorn_user"});
  QCOMPARE(asList(request.sql_clauses().where_clause()), QStringList{condition});
  QCOMPARE(asList(request.sql_clauses().order_by_clause()), QStringList{"user_last_name"});
  // The user columns are the canned ones (tst_cannedrequests).
  QVERIFY(request.has_user_columns());
}

// The key listings and keyrings of the document browser.
void TestKeyRequests::browserKeyListings_data() {
  // The requests have different types, which one column could not hold. They are therefore built
  // here and flattened by describe, and the test itself only compares two lists of four texts.
  QTest::addColumn<QStringList>("built");  // table, where clause, order, clause counts
  QTest::addColumn<QStringList>("expected");

  const QString keyExpiry = QStringLiteral("..expiration_date > CURRENT_TIMESTAMP - CURRENT_TIMEZONE");

  // The join is written inside a single table text, so the table count is 1 although two tables
  // take part. Group keys carry no expiry condition.
  QTest::newRow("group keys") << describe(selectGroupKeysOfHolder(Me))
                              << QStringList{"vorn_group_key join vorn_group on group_key_group_id = group_id",
                                             "group_key_user_id = 7", "group_name", "1 1 1 0"};
  // 12 is the owner of the folders and 7 the holder of the keys. A parent id of 0 marks a top
  // folder.
  QTest::newRow("a user's folder keys")
      << describe(selectHeldKeysToTopFoldersOfUser(12, Me))
      << QStringList{"vorn_folder_key join vorn_folder on folder_key_folder_id = folder_id",
                     "folder_user_id = 12 AND folder_parent_id = 0 AND folder_key_user_id = 7 AND "
                     "folder_key_security_descriptor" +
                         keyExpiry,
                     "folder_name", "1 1 1 0"};
  QTest::newRow("a user's document keys")
      << describe(selectHeldKeysToTopDocumentsOfUser(12, Me))
      << QStringList{"vorn_document_key join vorn_document on document_key_document_id = document_id",
                     "document_user_id = 12 AND document_folder_id = 0 AND document_key_user_id = 7 AND "
                     "document_key_security_descriptor" +
                         keyExpiry,
                     "document_name", "1 1 1 0"};
  // Below a folder the parent id alone limits the listing. There is no condition on the owner, so
  // subfolders of other users would be listed too if the holder has keys to them.
  QTest::newRow("a folder key's folder keys")
      << describe(selectHeldKeysToSubfolders(44, Me))
      << QStringList{"vorn_folder_key join vorn_folder on folder_key_folder_id = folder_id",
                     "folder_parent_id = 44 AND folder_key_user_id = 7 AND folder_key_security_descriptor" + keyExpiry,
                     "folder_name", "1 1 1 0"};
  QTest::newRow("a folder key's document keys")
      << describe(selectHeldKeysToDocumentsOfFolder(44, Me))
      << QStringList{"vorn_document_key join vorn_document on document_key_document_id = document_id",
                     "document_folder_id = 44 AND document_key_user_id = 7 AND document_key_security_descriptor" +
                         keyExpiry,
                     "document_name", "1 1 1 0"};
  // Here the user table is joined on the key's user, so the names are those of the holders, not of
  // the document's owner. There is no expiry condition, so expired keys are listed as well. The
  // three names form one order clause, which is why its count is 1.
  QTest::newRow("a document's keyring") << describe(selectDocumentKeyring(document(90, "Plan")))
                                        << QStringList{
                                               "vorn_document_key join vorn_user on document_key_user_id = user_id",
                                               "document_key_document_id = 90",
                                               "user_last_name, user_middle_name, user_first_name", "1 1 1 0"};
  QTest::newRow("a folder's keyring") << describe(selectFolderKeyring(folder(31, "Projects")))
                                      << QStringList{"vorn_folder_key join vorn_user on folder_key_user_id = user_id",
                                                     "folder_key_folder_id = 31",
                                                     "user_last_name, user_middle_name, user_first_name", "1 1 1 0"};
}

void TestKeyRequests::browserKeyListings() {
  QFETCH(QStringList, built);
  QFETCH(QStringList, expected);
  // A failure reports the index of the first difference: 0 is the table, 1 the where clause, 2 the
  // order and 3 the counts.
  QCOMPARE(built, expected);
}

// describe looks at tables and clauses only, so the columns of these listings are checked here, on
// one document listing and one folder listing.
void TestKeyRequests::keyListingsAskForTheKeyDescriptor() {
  const SelectDocumentKeyRequest documents = selectHeldKeysToTopDocumentsOfUser(12, Me);
  const DocumentKeyColumns &documentColumns = documents.document_key_columns();
  QCOMPARE(documentColumns.document_key_document_name(), std::string("document_name"));
  QCOMPARE(documentColumns.document_key_properties(), std::string("document_key_properties"));
  QCOMPARE(documentColumns.document_key_document_revision(), std::string("document_key_document_revision"));
  const SecurityDescriptorColumns &descriptor = documentColumns.document_key_security_descriptor();
  QCOMPARE(descriptor.active_region(), std::string("document_key_security_descriptor..active_region"));
  QCOMPARE(descriptor.expiration_date(), std::string("document_key_security_descriptor..expiration_date"));
  QCOMPARE(descriptor.session_duration(), std::string("document_key_security_descriptor..session_duration"));
  QVERIFY(!descriptor.has_expiration_action());

  const SelectFolderKeyRequest folders = selectHeldKeysToSubfolders(44, Me);
  QCOMPARE(folders.folder_key_columns().folder_key_folder_name(), std::string("folder_name"));
  QCOMPARE(folders.folder_key_columns().folder_key_security_descriptor().password(),
           std::string("folder_key_security_descriptor..password"));
}

void TestKeyRequests::keyringRequestsNameTheirWindow() {
  // The name goes into the request's own field only: the keyring's expected where clause has the
  // id 90 and no trace of "Plan".
  const SelectDocumentKeyRequest documentRing = selectDocumentKeyring(document(90, "Plan"));
  QCOMPARE(documentRing.document_id(), 90u);
  QCOMPARE(documentRing.document_name(), std::string("Plan"));
  QCOMPARE(documentRing.document_key_columns().document_key_user_last_name(), std::string("user_last_name"));
  const SelectFolderKeyRequest folderRing = selectFolderKeyring(folder(31, "Projects"));
  QCOMPARE(folderRing.folder_id(), 31u);
  QCOMPARE(folderRing.folder_name(), std::string("Projects"));
  QCOMPARE(folderRing.folder_key_columns().folder_key_user_middle_name(), std::string("user_middle_name"));
}

void TestKeyRequests::changedDescriptorAttributes_data() {
  QTest::addColumn<QByteArray>("listed");
  QTest::addColumn<QByteArray>("edited");
  QTest::addColumn<QByteArray>("changed");
  // Rows hold descriptors as serialized bytes. Each starts from an empty message, so an attribute
  // that the filler does not touch is absent, which is different from being set to zero or to an
  // empty text.
  const auto bytesOf = [](const std::function<void(SecurityDescriptor &)> &fill) {
    SecurityDescriptor descriptor;
    fill(descriptor);
    return QByteArray::fromStdString(descriptor.SerializeAsString());
  };
  // The common starting point. The empty password is set on purpose as a present attribute;
  // session_duration is left absent, which a later row relies on.
  const auto listed = [](SecurityDescriptor &d) {
    d.set_active(0x7ffff);
    d.set_active_from("00:00:00");
    d.set_password("");
    d.set_permissions(0x3);
    d.set_expiration_date("2030-01-01 00:00:00.000000000000");
  };
  // With no differences the result is a message with no fields, which serializes to no bytes at
  // all.
  QTest::newRow("nothing changed") << bytesOf(listed) << bytesOf(listed) << QByteArray();
  // The comparison is per attribute, not per bit: going from 0x3 to 0x7 sends the full value 0x7,
  // not just the added bit 0x4.
  QTest::newRow("one bit of a number") << bytesOf(listed) << bytesOf([&](SecurityDescriptor &d) {
    listed(d);
    d.set_permissions(0x7);
  }) << bytesOf([](SecurityDescriptor &d) { d.set_permissions(0x7); });
  // A change to 0 must still be sent, so the result has to hold active as present with the value
  // 0. Attributes that stayed equal are left out.
  QTest::newRow("a text and a number") << bytesOf(listed) << bytesOf([&](SecurityDescriptor &d) {
    listed(d);
    d.set_expiration_date("2031-01-01 00:00:00.000000000000");
    d.set_active(0);
  }) << bytesOf([](SecurityDescriptor &d) {
    d.set_active(0);
    d.set_expiration_date("2031-01-01 00:00:00.000000000000");
  });
  QTest::newRow("set where the listed one had none") << bytesOf(listed) << bytesOf([&](SecurityDescriptor &d) {
    listed(d);
    d.set_session_duration(600);
  }) << bytesOf([](SecurityDescriptor &d) { d.set_session_duration(600); });
  // A passcode set to the empty text where there was one differs; an attribute the edited
  // descriptor lacks is not sent at all.
  QTest::newRow("passcode cleared") << bytesOf([&](SecurityDescriptor &d) {
    listed(d);
    d.set_password("verifier");
  }) << bytesOf(listed) << bytesOf([](SecurityDescriptor &d) { d.set_password(""); });
  // The edited side has only active, with an equal value. The other four attributes are absent
  // there, and their absence is not taken as a change, so nothing is sent.
  QTest::newRow("attribute left out") << bytesOf(listed)
                                      << bytesOf([](SecurityDescriptor &d) { d.set_active(0x7ffff); }) << QByteArray();
}

// A keyring's update carries only the attributes the user changed, as the edited key has them.
void TestKeyRequests::changedDescriptorAttributes() {
  QFETCH(QByteArray, listed);
  QFETCH(QByteArray, edited);
  QFETCH(QByteArray, changed);
  SecurityDescriptor listedDescriptor;
  SecurityDescriptor editedDescriptor;
  QVERIFY(listedDescriptor.ParseFromString(listed.toStdString()));
  QVERIFY(editedDescriptor.ParseFromString(edited.toStdString()));
  // The leading colons are needed: inside this slot the plain name would find the slot itself
  // instead of the function under test.
  QCOMPARE(testsupport::hex(::changedDescriptorAttributes(listedDescriptor, editedDescriptor).SerializeAsString()),
           testsupport::hex(changed.toStdString()));
}

// Runs on a core application without a GUI. The moc file is included after it because the Q_OBJECT
// class is declared in this source file.
QTEST_GUILESS_MAIN(TestKeyRequests)
#include "tst_keyrequests.moc"
