#include "engine/application.h"

namespace nl {

bool Application::quitRequested = false;

}  // namespace nl
