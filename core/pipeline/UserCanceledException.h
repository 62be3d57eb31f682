// Thrown at the next token of a translation job that its client cancelled.
#pragma once

// Carries nothing: the job's reports say only that it was cancelled.
class UserCanceledException {};
