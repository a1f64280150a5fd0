"""Stand-in content server: a development and test peer for the desktop client.

Modules:
  interpreter  run under an interpreter that has the protobuf and cryptography packages
  codes        opcodes and error codes of the envelope header
  crypto       digests, verifiers and AES-128-GCM
  envelope     the framed envelope (92-byte header and five parts)
  schema       message classes generated from the schema files
  settings     digest suffixes from the client's settings file
  certs        the certificate authority and the server certificates
  timetext     date-time texts, the UTC clock
  storage      records in SQLite: current and past rows, the reading connection
  dialect      the client's SQL dialect on SQLite, and the authorizer of selects
  diag         refusals and their SQL diagnostics
  query        selects composed from select requests, reply records filled by name
  writes       inserts, updates and deletes with their access checks, by record family
  foreground, fixture, demo   the commands (python3 -m standin ...)
  demousers, clientini, control   the demo users, the client settings and the control
               port's client of scripts/
  dataops      the data operations by major opcode: parse the request, run it, answer
  seeding      filling a database through those operations, and users as an
               administrator makes them (demo, tests, the control port)
  dispatch     the logon, sessions and the dispatch of requests by major opcode
  faults       the faults injected into the main port's replies
  controlport  the control port's commands
  listeners    the server: TLS listeners, per-connection handling, the control port's socket
"""
