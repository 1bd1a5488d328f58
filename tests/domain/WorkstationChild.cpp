/*
 * Runs a task in a forked process that opens the database for itself, so that tests can act as
 * several workstations. Start sends one command byte and returns at once; Wait blocks for the
 * one-byte answer, so each Start is paired with one Wait. An exception in the child counts as no.
 */
#include "WorkstationChild.h"

#include "platform/objdb/DBServer.h"
#include "tests/platform/objdb/TempDatabase.h"

#include <csignal>
#include <exception>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

WorkstationChild::WorkstationChild(const std::string& rxPath, std::function<bool()> axTask)
{
    if (pipe(amToChild) != 0 || pipe(amFromChild) != 0)
        throw std::runtime_error("pipe");
    amPid = fork();
    if (amPid < 0)
        throw std::runtime_error("fork");
    if (amPid != 0)
    {
        close(amToChild[0]);
        close(amFromChild[1]);
        return;
    }
    // The child must drop its own copy of the write end, or its read would never report the end of
    // the pipe.
    close(amToChild[1]);
    close(amFromChild[0]);
    bool alOpen = false;
    char alCommand = 0;
    while (read(amToChild[0], &alCommand, 1) == 1)
    {
        char alAnswer = 'n';
        try
        {
            if (!alOpen)
                OpenTestDatabase(rxPath);
            alOpen = true;
            alAnswer = axTask() ? 'y' : 'n';
        }
        catch (const std::exception&)
        {
            alAnswer = 'n';
        }
        if (write(amFromChild[1], &alAnswer, 1) != 1)
            break;
    }
    if (alOpen)
        DBServer::Close();
    // Skips the exit handlers and stdio buffers inherited from the test process.
    _exit(0);
}

WorkstationChild::~WorkstationChild()
{
    close(amToChild[1]);
    close(amFromChild[0]);
    int alStatus = 0;
    // The child ends when the pipe closes; a child that hangs is ended.
    for (int i = 0; i < 600 && waitpid(amPid, &alStatus, WNOHANG) == 0; ++i)
        usleep(100000);
    // After a child reaped in the loop this returns -1, so only one still running after about 60
    // seconds is killed.
    if (waitpid(amPid, &alStatus, WNOHANG) == 0)
    {
        kill(amPid, SIGKILL);
        waitpid(amPid, &alStatus, 0);
    }
}

bool WorkstationChild::Start()
{
    const char alCommand = 'g';
    return write(amToChild[1], &alCommand, 1) == 1;
}

bool WorkstationChild::Wait()
{
    char alAnswer = 0;
    return read(amFromChild[0], &alAnswer, 1) == 1 && alAnswer == 'y';
}
