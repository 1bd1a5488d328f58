#pragma once
// The certification status that a colour-exchange file records with the
// colour values of a sample or a ColorSpecification.

enum CXFAuditrixStatus : int
{
    CXFAuditrixStatus0 = 0,
    CXFAuditrixStatus1 = 1,
    CXFAuditrixStatus2 = 2,
    CXFAuditrixStatus3 = 3
};
