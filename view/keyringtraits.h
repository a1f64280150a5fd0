/*
 * Two structs of static members give document keys and folder keys the same set of names, so a
 * template that takes either struct as a parameter can serve both kinds with one body. The kind is
 * chosen at compile time, and the structs hold no state of their own. A keyring is asked for with
 * selectKeyring, its keys are taken from the reply with keysOf, and fill places each one in a tree
 * item. From there keyOf, sharedKeyOf or read gets it back, and mutableRequestKey gives the place
 * in a request where a key is written. A member renamed or given another signature in one struct
 * needs the same change in the other, or shared template code stops compiling for one kind.
 */
#pragma once

#include "network/buscodes.h"
#include "model/documentkeyitemmodel.h"
#include "core/documentkeyreader.h"
#include "core/documentkeywriter.h"
#include "model/folderkeyitemmodel.h"
#include "core/folderkeyreader.h"
#include "core/folderkeywriter.h"
#include "model/itemdatarole.h"
#include "keyringview.h"
#include "keytreeviews.h"
#include "model/treeitem.h"
#include "core/keyrequests.h"

#include "deletedocumentkeyrequest.pb.h"
#include "deletefolderkeyrequest.pb.h"
#include "documentkey.pb.h"
#include "folderkey.pb.h"
#include "insertdocumentkeyrequest.pb.h"
#include "insertfolderkeyrequest.pb.h"
#include "selectdocumentkeyreply.pb.h"
#include "selectdocumentkeyrequest.pb.h"
#include "selectfolderkeyreply.pb.h"
#include "selectfolderkeyrequest.pb.h"
#include "updatedocumentkeyrequest.pb.h"
#include "updatefolderkeyrequest.pb.h"

#include <cstdint>
#include <memory>
#include <string>

// What a keyring window needs to know of its kind of key: the record and its reader and
// writer, the key requests and their opcodes, the item model and tree that show the rows, and
// how a key is read from a row (read: a copy as a save sends it; keyOf: the row's own) and given to one
// (fill, shared with the caller until the row changes it), and the select of the whole keyring
// with its reply (selectKeyring, keysOf) and the record it names (keyringId, keyringName; sent
// with OpenKeyringOpcode, it opens the keyring's window); see KeyringRows and KeyringWindow.

struct DocumentKeyringTraits {
  using Key = DocumentKey;
  using Reader = DocumentKeyReader;
  using Writer = DocumentKeyWriter;
  using InsertRequest = InsertDocumentKeyRequest;
  using UpdateRequest = UpdateDocumentKeyRequest;
  using DeleteRequest = DeleteDocumentKeyRequest;
  using SelectReply = SelectDocumentKeyReply;
  using ItemModel = DocumentKeyItemModel;
  using TreeView = DocumentKeyringPaneTreeView;
  // Each opcode belongs with the request type of the same prefix above, so the two must be changed
  // together.
  static constexpr common::Opcode InsertOpcode = common::InsertDocumentKey;
  static constexpr common::Opcode UpdateOpcode = common::UpdateDocumentKey;
  static constexpr common::Opcode DeleteOpcode = common::DeleteDocumentKey;
  static constexpr common::Opcode SelectOpcode = common::SelectDocumentKey;
  static constexpr common::Opcode OpenKeyringOpcode = common::OpenDocumentKeyring;
  using SelectRequest = SelectDocumentKeyRequest;

  // A temporary Document holding just the id and name is enough to build the select, so the caller
  // need not have the full record at hand.
  static SelectDocumentKeyRequest selectKeyring(std::uint32_t documentId, const std::string &documentName) {
    Document document;
    document.set_document_id(documentId);
    document.set_document_name(documentName);
    return selectDocumentKeyring(document);
  }
  // The result refers into the reply and is valid only while the reply lives unchanged; keep the
  // reply in a variable before looping over its keys.
  static const auto &keysOf(const SelectReply &reply) { return reply.document_key(); }
  static std::uint32_t keyringId(const SelectRequest &select) { return select.document_id(); }
  static const std::string &keyringName(const SelectRequest &select) { return select.document_name(); }

  // The holder and the record together name a key; identified carries over just these two fields.
  static std::uint32_t userId(const Key &key) { return key.document_key_user_id(); }
  static std::uint32_t recordId(const Key &key) { return key.document_key_document_id(); }
  // The key with its document and holder alone, and with the descriptor given.
  static Key identified(const Key &key, const SecurityDescriptor &descriptor) {
    // Starting from an empty message, not a copy, leaves all other fields unset. A key of document
    // 7 held by user 3 yields 7, 3 and the descriptor passed in, even when the key carried another
    // descriptor.
    Key named;
    named.set_document_key_document_id(key.document_key_document_id());
    named.set_document_key_user_id(key.document_key_user_id());
    *named.mutable_document_key_security_descriptor() = descriptor;
    return named;
  }
  // With no descriptor set, protobuf returns its default instance, so the reference is still valid
  // but says nothing about presence.
  static const SecurityDescriptor &descriptor(const Key &key) { return key.document_key_security_descriptor(); }
  // The pointer is taken by value and moved on, so a caller may hand over its share or keep one. A
  // caller that keeps one must not write through it, as the row may still be using the same key.
  static void fill(TreeItem *item, std::shared_ptr<Key> key) {
    DocumentKeyItemModel::setSharedKey(item, std::move(key));
  }
  // The plain pointer does not keep the key alive; take sharedKeyOf when the key is needed beyond
  // the row's hold on it.
  static const Key *keyOf(const TreeItem *item) { return DocumentKeyItemModel::heldKey(item); }
  static std::shared_ptr<Key> sharedKeyOf(const TreeItem *item) { return DocumentKeyItemModel::sharedKey(item); }
  // The key is filled into a local message and returned by value, so changing the result leaves
  // the row as it was.
  static Key read(const TreeItem *item) {
    Key key;
    DocumentKeyItemModel::documentKey(key, item);
    return key;
  }
  static bool isUnusable(const Key &key) { return isDocumentKeyUnusable(key); }
  // Works for any request with a document_key field. A request type without one fails to compile
  // only where this is called with it.
  template <class Request>
  static const Key &requestKey(const Request &request) {
    return request.document_key();
  }
  // Protobuf creates the key inside the request on first access, so the call itself marks the
  // field as present. The request owns the key, and the pointer must not be deleted or outlive it.
  template <class Request>
  static Key *mutableRequestKey(Request &request) {
    return request.mutable_document_key();
  }
};

// The folder counterpart, member for member, working on the folder messages, item model and tree.
struct FolderKeyringTraits {
  using Key = FolderKey;
  using Reader = FolderKeyReader;
  using Writer = FolderKeyWriter;
  using InsertRequest = InsertFolderKeyRequest;
  using UpdateRequest = UpdateFolderKeyRequest;
  using DeleteRequest = DeleteFolderKeyRequest;
  using SelectReply = SelectFolderKeyReply;
  using ItemModel = FolderKeyItemModel;
  using TreeView = FolderKeyringPaneTreeView;
  static constexpr common::Opcode InsertOpcode = common::InsertFolderKey;
  static constexpr common::Opcode UpdateOpcode = common::UpdateFolderKey;
  static constexpr common::Opcode DeleteOpcode = common::DeleteFolderKey;
  static constexpr common::Opcode SelectOpcode = common::SelectFolderKey;
  static constexpr common::Opcode OpenKeyringOpcode = common::OpenFolderKeyring;
  using SelectRequest = SelectFolderKeyRequest;

  static SelectFolderKeyRequest selectKeyring(std::uint32_t folderId, const std::string &folderName) {
    Folder folder;
    folder.set_folder_id(folderId);
    folder.set_folder_name(folderName);
    return selectFolderKeyring(folder);
  }
  // As with documents, the reference lives no longer than the reply.
  static const auto &keysOf(const SelectReply &reply) { return reply.folder_key(); }
  static std::uint32_t keyringId(const SelectRequest &select) { return select.folder_id(); }
  static const std::string &keyringName(const SelectRequest &select) { return select.folder_name(); }

  static std::uint32_t userId(const Key &key) { return key.folder_key_user_id(); }
  static std::uint32_t recordId(const Key &key) { return key.folder_key_folder_id(); }
  // The descriptor comes from the argument and not from the key, so a caller can pair a key's
  // identity with a different descriptor.
  static Key identified(const Key &key, const SecurityDescriptor &descriptor) {
    Key named;
    named.set_folder_key_folder_id(key.folder_key_folder_id());
    named.set_folder_key_user_id(key.folder_key_user_id());
    *named.mutable_folder_key_security_descriptor() = descriptor;
    return named;
  }
  static const SecurityDescriptor &descriptor(const Key &key) { return key.folder_key_security_descriptor(); }
  static void fill(TreeItem *item, std::shared_ptr<Key> key) { FolderKeyItemModel::setSharedKey(item, std::move(key)); }
  static const Key *keyOf(const TreeItem *item) { return FolderKeyItemModel::heldKey(item); }
  static std::shared_ptr<Key> sharedKeyOf(const TreeItem *item) { return FolderKeyItemModel::sharedKey(item); }
  // The model writes into an empty key, so nothing from an earlier row can remain in the result.
  static Key read(const TreeItem *item) {
    Key key;
    FolderKeyItemModel::folderKey(key, item);
    return key;
  }
  static bool isUnusable(const Key &key) { return isFolderKeyUnusable(key); }
  template <class Request>
  static const Key &requestKey(const Request &request) {
    return request.folder_key();
  }
  // Lets a caller fill the key in place inside the request, without building one first and copying
  // it in.
  template <class Request>
  static Key *mutableRequestKey(Request &request) {
    return request.mutable_folder_key();
  }
};
