// The worker thread of a background translation: it takes over the client objects, runs the
// job, reports its failure and tells the client that the job is done.
#pragma once

#include <cstdint>

struct BackgroundJob;

// The thread's start routine: BackgroundWorkerMain over the job block; the exit code is 0.
uint32_t BackgroundWorkerEntry(void* job);

// Joins the multithreaded apartment, takes the client objects out of their streams, runs the job
// (BackgroundTranslation::RunReported) and, whatever happened, calls the progress object's Done
// with 1, releases the objects and leaves the apartment. Nothing leaves it.
void BackgroundWorkerMain(BackgroundJob& job);

// The job itself: decodes the preferences (opening the dictionaries), takes the usage gate
// shared and the dictionaries' file locks, and runs the job translator the document type asks
// for to the end of the input. Throws what any of them throws.
void RunBackgroundTranslation(BackgroundJob& job);
