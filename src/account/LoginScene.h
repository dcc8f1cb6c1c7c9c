#pragma once
// The login screen's layout, beside its logic (LoginScreenController, DataBaseManager).
namespace kyx {
class Scene;
// The login screen: user name and password with login, guest, registration and recovery, the
// registration and recovery forms, the loading panel and a new guest's user-name panel.
void BuildLoginScene(Scene& scene);
}  // namespace kyx
