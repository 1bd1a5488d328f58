#pragma once
// The locks SQLite takes on its files, held on an open file description of
// each file's own (Linux OFD locks) in place of the process's record locks.
// A record lock ends when any descriptor of its file closes in the process,
// for instance where a file dialog reads a database file to tell its type;
// such a lock holds until SQLite ends it or closes its last descriptor of
// the file. Other processes see both kinds alike. Internal to the database
// server.

// Before SQLite opens its first file; once per process.
void HoldSQLiteLocksOnOwnDescriptions();

