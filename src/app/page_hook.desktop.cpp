// A desktop run has no page to answer.
#include "app/page_hook.h"

namespace app {

void answerThePage(engine::Engine&) {}

}  // namespace app
