#pragma once
// The certification status that the instrument gives a measurement (0 to 4).

enum AuditrixStatus : int
{
    AuditrixStatus0 = 0,
    AuditrixStatus1 = 1,
    AuditrixStatus2 = 2,
    AuditrixStatus3 = 3,
    AuditrixStatus4 = 4
};
