#include <cstdlib>

#include "app/app_delegate.h"
#include "platform/uikit/application.h"

int main(int argc, char* argv[]) {
  std::string delegateClassName = uikit::NSStringFromClass<AppDelegate>();
  std::exit(uikit::UIApplicationMain(argc, argv, std::nullopt, delegateClassName));
}
