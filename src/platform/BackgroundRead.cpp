#include "BackgroundRead.h"

#include <atomic>

namespace BackgroundReads {

namespace {
std::atomic<int> running{0};
} // namespace

int pending()
{
    return running.load();
}

void started()
{
    ++running;
}

void ended()
{
    --running;
}

} // namespace BackgroundReads
