#pragma once
// Repeating jobs: each chosen job becomes a new stored job without samples,
// named "<repeat text><name>" made unique and dated now, and is opened. A
// store that fails stops it with no job open.

#include <boost/shared_ptr.hpp>

#include <vector>

class objectId;

// The jobs in the order chosen; the last one repeated is opened in the job
// editor. Ends at once when the user keeps the open job.
void RepeatJobs(const std::vector<boost::shared_ptr<objectId>>& rxChosen);
