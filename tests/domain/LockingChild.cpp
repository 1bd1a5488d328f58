/*
 * Forks a child that locks one job or customer over its own database connection. Parent and child
 * talk over two pipes, one byte at a time: the constructor waits for 'y' or 'n', and UnLock sends
 * a byte and waits for 'u'. The child then sleeps until the destructor kills it.
 */
#include "LockingChild.h"

#include "domain/AuftragId.h"
#include "tests/platform/objdb/TempDatabase.h"
#include "domain/Kunde.h"
#include "platform/objdb/DBServer.h"
#include "platform/objdb/LockGuard.h"

#include <csignal>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

LockingChild::LockingChild(const std::string& rxPath, int axID, Kind axKind)
{
    if (pipe(amToChild) != 0 || pipe(amFromChild) != 0)
        throw std::runtime_error("pipe");
    amPid = fork();
    if (amPid == 0)
    {
        char alAnswer = 'n';
        OpenTestDatabase(rxPath);
        AuftragId alJob;
        Kunde alCustomer;
        objectId* plObject = &alJob;
        if (axKind == Customer)
        {
            alCustomer.SetDbId("Customer", axID);
            plObject = &alCustomer;
        }
        else
            alJob.SetDbId("Job", axID);
        LockGuard alGuard(*plObject);
        alAnswer = alGuard.Lock() == PT_OK ? 'y' : 'n';
        if (write(amFromChild[1], &alAnswer, 1) != 1)
            _exit(2);
        char alCommand = 0;
        if (read(amToChild[0], &alCommand, 1) == 1)
            alGuard.UnLock();
        alAnswer = 'u';
        if (write(amFromChild[1], &alAnswer, 1) != 1)
            _exit(2);
        // Keeps the child from running on into the test code it was forked from.
        for (;;)
            pause();
    }
    amLocked = Answer() == 'y';
}

LockingChild::~LockingChild()
{
    kill(amPid, SIGKILL);
    // Collects the killed child, which would otherwise remain as a zombie.
    waitpid(amPid, nullptr, 0);
}

bool LockingChild::UnLock()
{
    const char alCommand = 'u';
    return write(amToChild[1], &alCommand, 1) == 1 && Answer() == 'u';
}

char LockingChild::Answer()
{
    // Stays 0, which matches no answer, if the child ends without writing.
    char alAnswer = 0;
    return read(amFromChild[0], &alAnswer, 1) == 1 ? alAnswer : 0;
}
