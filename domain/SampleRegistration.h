#pragma once
// Registers samples, samples with tolerance and tolerances: the factory
// creator of samples, their mappers and the update steps of their tables.
// Calling it again does nothing.

void RegisterSampleClasses();
