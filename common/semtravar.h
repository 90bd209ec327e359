#pragma once

#include <functional>

// Runs work on a worker thread and waits for it while the windows go on painting; input is
// held back meanwhile, so nothing is started twice. An exception of work is rethrown here.
// Without an application object, or called off its thread, work runs directly.
void ExecutaSemTravar(const std::function<void()> &trabalho);
