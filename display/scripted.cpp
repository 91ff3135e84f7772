#include "display/scripted.h"

namespace traxelon {

void ScriptedBackend::collect(InputSink& sink, bool wait, const Display& display) {
  if (!wait) {
    if (++reads_since_wait_ > spin_limit) throw ScriptSpin{};
    return;
  }
  reads_since_wait_ = 0;
  frames.push_back(display);
  if (batches.empty()) throw ScriptEnded{};
  Batch batch = std::move(batches.front());
  batches.pop_front();
  for (const Item& item : batch) {
    if (const auto* key = std::get_if<uint8_t>(&item))
      sink.key_arrived(*key);
    else
      sink.mouse_arrived(std::get<MouseEvent>(item));
  }
}

void ScriptedBackend::end(const std::string& o, const std::string& e) {
  ended = true;
  out += o;
  err += e;
}

}  // namespace traxelon
