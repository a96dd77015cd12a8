#pragma once

namespace host {

// What the host asks an app for when it builds its parts; this app adds nothing.
class DependencyProvider {
 public:
  virtual ~DependencyProvider() = default;
};

}  // namespace host
