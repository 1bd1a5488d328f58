#pragma once
// Installs the job-file factory as the builder's element factory for its
// scope and puts the previous one back.

#include "exchange/q27/Q27Objects.h"
#include "platform/objdb/THBuilder.h"

class JobFileFactoryScope
{
public:
    JobFileFactoryScope() : pmPrevious(THBuilder::SetNewObjectFunction(&CreateJobFileObject)) {}
    ~JobFileFactoryScope() { THBuilder::SetNewObjectFunction(pmPrevious); }
    JobFileFactoryScope(const JobFileFactoryScope&) = delete;
    JobFileFactoryScope& operator=(const JobFileFactoryScope&) = delete;

private:
    THBuilder::NewObjectFunction pmPrevious;
};
