// Attaching the run's video memory file (see video_memory.h). Used by the
// console only.
#pragma once

namespace vtl::con::video {

// Maps the run's video memory, creating and initialising it when this program
// is the first to need it. Returns true when this program starts a run (no
// caller handed it a screen), false for a program started by another of the
// run. Ends the program with a message when the file cannot be used.
bool Attach();
// Makes the mapping's contents reach the file.
void Sync();
// Unmaps. With `forgetRun` the run's descriptor is closed and its marker,
// where this process set it, dropped too, so that the next Attach starts a
// new run (tests).
void Detach(bool forgetRun);

}  // namespace vtl::con::video
