#include <cstdio>
#include <cstdlib>

#include "app/app_delegate.h"
#include "platform/uikit/application.h"

int main(int argc, char* argv[]) {
  // Every diagnostic line is out when it is printed, even into a pipe or a
  // file: the system may end the app at any moment after an export.
  std::setvbuf(stdout, nullptr, _IOLBF, BUFSIZ);
  std::string delegateClassName = uikit::NSStringFromClass<AppDelegate>();
  std::exit(uikit::UIApplicationMain(argc, argv, std::nullopt, delegateClassName));
}
