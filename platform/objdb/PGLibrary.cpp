/*
 * Forwards the program's libpq calls into a client library opened at run time, so the program
 * itself need not be linked against it. One macro list drives both the table of function pointers
 * and the symbol lookups that fill it. The first call through Functions opens the library and
 * binds the whole list, or throws DBServerException; the forwarders below then all go through that
 * one table. LoadPGLibrary makes that first call on purpose, while CheckPGLibrary binds a table of
 * its own and drops it again.
 */
#include "platform/objdb/PGLibrary.h"

#include "platform/objdb/DBServerException.h"

#include <libpq-fe.h>

#include <dlfcn.h>

#include <memory>

namespace
{
// Every libpq function this program calls; a new call needs its line here
// and a definition below.
#define TW_PQ_FUNCTIONS(X)                                                                                             \
    X(PQclear)                                                                                                         \
    X(PQconnectdbParams)                                                                                               \
    X(PQconninfoFree)                                                                                                  \
    X(PQconninfoParse)                                                                                                 \
    X(PQconsumeInput)                                                                                                  \
    X(PQdb)                                                                                                            \
    X(PQerrorMessage)                                                                                                  \
    X(PQexec)                                                                                                          \
    X(PQexecParams)                                                                                                    \
    X(PQexecPrepared)                                                                                                  \
    X(PQfinish)                                                                                                        \
    X(PQfname)                                                                                                         \
    X(PQfreemem)                                                                                                       \
    X(PQftype)                                                                                                         \
    X(PQgetResult)                                                                                                     \
    X(PQgetisnull)                                                                                                     \
    X(PQgetlength)                                                                                                     \
    X(PQgetvalue)                                                                                                      \
    X(PQnfields)                                                                                                       \
    X(PQntuples)                                                                                                       \
    X(PQprepare)                                                                                                       \
    X(PQreset)                                                                                                         \
    X(PQresultErrorField)                                                                                              \
    X(PQresultErrorMessage)                                                                                            \
    X(PQresultStatus)                                                                                                  \
    X(PQsendQueryParams)                                                                                               \
    X(PQsendQueryPrepared)                                                                                             \
    X(PQsetNoticeReceiver)                                                                                             \
    X(PQsetSingleRowMode)                                                                                              \
    X(PQstatus)                                                                                                        \
    X(PQtransactionStatus)

// One pointer per listed function plus the dlopen handle they come from. The pointers hold only as
// long as the handle is open, so both live and die in one object.
struct PGFunctions
{
// For PQclear this gives decltype(&::PQclear) PQclear = nullptr, so the pointer has the exact type
// libpq-fe.h declares. The leading :: names the global function, not the member being declared,
// and decltype does not evaluate it.
#define TW_PQ_MEMBER(name) decltype(&::name) name = nullptr;
    TW_PQ_FUNCTIONS(TW_PQ_MEMBER)
#undef TW_PQ_MEMBER
    void* pmLibrary = nullptr;
    // Runs when Open throws halfway and when CheckPGLibrary drops its table. The handle is still
    // null if dlopen failed, and there is nothing to close then.
    ~PGFunctions()
    {
        if (pmLibrary)
            ::dlclose(pmLibrary);
    }
};

std::string Failure(const std::string& rxName, const std::string& rxWhy)
{
    return "Cannot connect to the database server: the client library " + rxName + " " + rxWhy;
}

// Returns a table with every pointer set, or throws; a half-filled table never leaves here, so the
// forwarders call their pointers without a null test.
std::unique_ptr<PGFunctions> Open(const std::string& rxName)
{
    auto plFunctions = std::make_unique<PGFunctions>();
    // RTLD_NOW resolves the library's own undefined functions here, so a broken dependency shows
    // as a failed load and not in the middle of a later query. RTLD_LOCAL keeps its names out of
    // the lookups of libraries loaded afterwards.
    plFunctions->pmLibrary = ::dlopen(rxName.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!plFunctions->pmLibrary)
    {
        const char* plError = ::dlerror();
        throw DBServerException(Failure(rxName, std::string("cannot be loaded: ") + (plError ? plError : "")));
    }
    // Missing names are gathered first and thrown together, so one message tells the full extent:
    // without PQprepare and PQreset it ends in "PQprepare, PQreset".
    std::string alMissing;
    void* const plLibrary = plFunctions->pmLibrary;
// #name turns the listed name into the text dlsym looks up, and the cast gives the untyped address
// the type of its member. The comma goes in front of each missing name but the first.
#define TW_PQ_BIND(name)                                                                                               \
    plFunctions->name = reinterpret_cast<decltype(&::name)>(::dlsym(plLibrary, #name));                              \
    if (!plFunctions->name)                                                                                            \
        alMissing += std::string(alMissing.empty() ? "" : ", ") + #name;
    TW_PQ_FUNCTIONS(TW_PQ_BIND)
#undef TW_PQ_BIND
    if (!alMissing.empty())
        throw DBServerException(Failure(rxName, "lacks the functions " + alMissing));
    return plFunctions;
}

// The loaded library, kept to the end of the process: a connection may be
// closed by a static's destructor. A failed load is tried again at the next
// connection.
const PGFunctions& Functions()
{
    // The initialisation of a local static runs once, with other threads waiting for it, and
    // counts as not done when Open throws. release() gives up the owner, so ~PGFunctions never
    // closes this library.
    static const PGFunctions* const agFunctions = Open(cgPGLibraryName).release();
    return *agFunctions;
}
} // namespace

// Calling this before any libpq function puts a load failure here, where it can be caught, and not
// inside a forwarder, which would otherwise be the one to load and throw.
void LoadPGLibrary()
{
    Functions();
}

void CheckPGLibrary(const std::string& rxName)
{
    // The returned table is a temporary and closes its handle at the end of this statement. dlopen
    // counts its users, so a library of the same name already held by Functions stays loaded.
    Open(rxName);
}

// libpq's own declarations: a definition that strays from one does not
// compile.
extern "C" {
// The pattern of all the forwarders: Functions().PQclear is the pointer member, not this function,
// so the call does not recurse.
void PQclear(PGresult* res)
{
    Functions().PQclear(res);
}

PGconn* PQconnectdbParams(const char* const* keywords, const char* const* values, int expand_dbname)
{
    return Functions().PQconnectdbParams(keywords, values, expand_dbname);
}

void PQconninfoFree(PQconninfoOption* connOptions)
{
    Functions().PQconninfoFree(connOptions);
}

// The returned array goes back through PQconninfoFree; an error text put into errmsg goes back
// through PQfreemem.
PQconninfoOption* PQconninfoParse(const char* conninfo, char** errmsg)
{
    return Functions().PQconninfoParse(conninfo, errmsg);
}

int PQconsumeInput(PGconn* conn)
{
    return Functions().PQconsumeInput(conn);
}

char* PQdb(const PGconn* conn)
{
    return Functions().PQdb(conn);
}

char* PQerrorMessage(const PGconn* conn)
{
    return Functions().PQerrorMessage(conn);
}

PGresult* PQexec(PGconn* conn, const char* query)
{
    return Functions().PQexec(conn, query);
}

PGresult* PQexecParams(PGconn* conn, const char* command, int nParams, const Oid* paramTypes,
                       const char* const* paramValues, const int* paramLengths, const int* paramFormats,
                       int resultFormat)
{
    return Functions().PQexecParams(conn, command, nParams, paramTypes, paramValues, paramLengths, paramFormats,
                                    resultFormat);
}

PGresult* PQexecPrepared(PGconn* conn, const char* stmtName, int nParams, const char* const* paramValues,
                         const int* paramLengths, const int* paramFormats, int resultFormat)
{
    return Functions().PQexecPrepared(conn, stmtName, nParams, paramValues, paramLengths, paramFormats,
                                      resultFormat);
}

void PQfinish(PGconn* conn)
{
    Functions().PQfinish(conn);
}

char* PQfname(const PGresult* res, int field_num)
{
    return Functions().PQfname(res, field_num);
}

void PQfreemem(void* ptr)
{
    Functions().PQfreemem(ptr);
}

Oid PQftype(const PGresult* res, int field_num)
{
    return Functions().PQftype(res, field_num);
}

PGresult* PQgetResult(PGconn* conn)
{
    return Functions().PQgetResult(conn);
}

int PQgetisnull(const PGresult* res, int tup_num, int field_num)
{
    return Functions().PQgetisnull(res, tup_num, field_num);
}

int PQgetlength(const PGresult* res, int tup_num, int field_num)
{
    return Functions().PQgetlength(res, tup_num, field_num);
}

// The pointer belongs to the result and ends with PQclear. An SQL null reads as an empty string
// here, so PQgetisnull has to tell the two apart.
char* PQgetvalue(const PGresult* res, int tup_num, int field_num)
{
    return Functions().PQgetvalue(res, tup_num, field_num);
}

int PQnfields(const PGresult* res)
{
    return Functions().PQnfields(res);
}

int PQntuples(const PGresult* res)
{
    return Functions().PQntuples(res);
}

PGresult* PQprepare(PGconn* conn, const char* stmtName, const char* query, int nParams, const Oid* paramTypes)
{
    return Functions().PQprepare(conn, stmtName, query, nParams, paramTypes);
}

// The server session is a new one afterwards: statements prepared in the old one are gone.
void PQreset(PGconn* conn)
{
    Functions().PQreset(conn);
}

char* PQresultErrorField(const PGresult* res, int fieldcode)
{
    return Functions().PQresultErrorField(res, fieldcode);
}

char* PQresultErrorMessage(const PGresult* res)
{
    return Functions().PQresultErrorMessage(res);
}

ExecStatusType PQresultStatus(const PGresult* res)
{
    return Functions().PQresultStatus(res);
}

int PQsendQueryParams(PGconn* conn, const char* command, int nParams, const Oid* paramTypes,
                      const char* const* paramValues, const int* paramLengths, const int* paramFormats,
                      int resultFormat)
{
    return Functions().PQsendQueryParams(conn, command, nParams, paramTypes, paramValues, paramLengths,
                                         paramFormats, resultFormat);
}

int PQsendQueryPrepared(PGconn* conn, const char* stmtName, int nParams, const char* const* paramValues,
                        const int* paramLengths, const int* paramFormats, int resultFormat)
{
    return Functions().PQsendQueryPrepared(conn, stmtName, nParams, paramValues, paramLengths, paramFormats,
                                           resultFormat);
}

PQnoticeReceiver PQsetNoticeReceiver(PGconn* conn, PQnoticeReceiver proc, void* arg)
{
    return Functions().PQsetNoticeReceiver(conn, proc, arg);
}

// Takes effect only straight after a PQsend call, before the first PQgetResult of that query.
int PQsetSingleRowMode(PGconn* conn)
{
    return Functions().PQsetSingleRowMode(conn);
}

ConnStatusType PQstatus(const PGconn* conn)
{
    return Functions().PQstatus(conn);
}

PGTransactionStatusType PQtransactionStatus(const PGconn* conn)
{
    return Functions().PQtransactionStatus(conn);
}
}
