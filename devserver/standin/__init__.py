"""Stand-in content server: a development and test peer for the desktop client.

Modules:
  interpreter  run under an interpreter that has the protobuf and cryptography packages
  codes        opcodes and error codes of the envelope header
  crypto       digests, verifiers and AES-128-GCM
  envelope     the framed envelope (92-byte header and five parts)
  schema       message classes generated from the schema files
  settings     digest suffixes from the client's settings file
  certs        the certificate authority and the server certificates
  storage      records in SQLite
  operations   the dispatch of requests by major opcode
  serving      TLS listeners, per-connection handling, faults and the control port
"""
