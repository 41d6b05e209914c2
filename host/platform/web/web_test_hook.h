#pragma once
#include <string>

namespace host {

class Engine;
class WebRunner;

// What the page tells its tests, as window.lapidary:
//   playerPosition()  {x, z} of the node tagged as the player, or null
//   record(key)       the store's text for the key, or null
//   frames()          frames drawn so far
//   gameTime()        the game clock, in seconds
//   screen()          {size, safeMin, safeMax, pixelScale} as the game sees the screen
//   nodePosition(path) {x, z} of the node at the path, or null
//   uiRect(path)      {shown, min, max} of the interface element at the path, or null
//   frameStats()      {count, median, p99} of the recent frames' cost, in milliseconds
// The page's own loading code adds firstFrameMs, the page's clock when the first frame was drawn.
class WebTestHook {
public:
    static void Install(Engine& engine, const WebRunner& runner, std::string playerTag);
    static void Remove();
};

}  // namespace host
