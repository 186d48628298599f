// Writes keys into a save file before a driver script launches the game, so a
// script can start a puzzle from the middle of the game. Goes through the
// game's own store, so the file is laid out exactly as the game lays it out.
//
//   er_seed_store SAVE.db '{"bag": "potion1,orvanebook", "east|wall|box": 1}'
#include <cstdio>
#include <iostream>
#include <nlohmann/json.hpp>

#include "engine/media/log.hpp"
#include "engine/store/store.hpp"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: er_seed_store SAVE.db JSON-OBJECT\n";
    return 2;
  }
  const auto keys = nlohmann::json::parse(argv[2], nullptr, false);
  if (!keys.is_object()) {
    std::cerr << "er_seed_store: the keys must be one JSON object\n";
    return 2;
  }
  er::Log log;
  auto store = er::KeyValueStore::OpenFile(argv[1], log);
  for (const auto& [key, value] : keys.items()) {
    if (value.is_number_integer()) {
      store->SetInt(key, value.get<int>());
    } else if (value.is_string()) {
      store->SetString(key, value.get<std::string>());
    } else {
      std::cerr << "er_seed_store: " << key << " must be an integer or a string\n";
      return 2;
    }
  }
  store->EndFrame();
  return 0;
}
