#pragma once
// The groups of the database backup archive, in the order they are written
// and read: customers, standards, jobs.

namespace BackupGroups
{
inline constexpr const char* Customers = "Customers";
inline constexpr const char* Standards = "Standards";
inline constexpr const char* Jobs = "Jobs";
} // namespace BackupGroups
