#pragma once
// Seconds of processor time the calling thread has used (user and system). Work measured with it
// leaves out the time the thread waited or was preempted, which a steady clock counts too.
namespace eng {

double ThreadCpuSeconds();

}  // namespace eng
