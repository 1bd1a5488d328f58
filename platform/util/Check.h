#pragma once
// The result check of the database operations: a code other than 0 (or a
// false result) is reported as an error (ShowErrorDialog) with its source
// position; the caller goes on.

class Check
{
public:
    // Answers the code it was given.
    static int POET(int axCode, const char* pxFile, int axLine);
    static long POET(long axCode, const char* pxFile, int axLine);
    // For operations that answer true on success.
    static bool POET(bool axResult, const char* pxFile, int axLine);
};
