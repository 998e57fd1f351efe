// Skeletal animation files (our "quorbel-armature" JSON, engine/armature/README.md). Timing is in
// frames of 1/60 s; track values are offsets from the rest pose for x, y and rotation and factors
// for scale; opacity is 0..255.
#include "Palette.h"
#include "TextContent.h"

#include <string>
#include <utility>
#include <vector>

namespace {

using Props = std::vector<std::pair<std::string, Json>>;

// Builds one bone in its rest pose. The parent is left empty, so x and y count from the armature's
// origin and not from another bone. The extra props are set last; op(0) there keeps a bone hidden
// at rest until a track raises its opacity.
Json bone(const std::string& name, const std::string& display, double x = 0, double y = 0, int z = 0, Props extra = {}) {
    Json b = Json::object({{"name", name}, {"parent", ""}, {"x", x}, {"y", y}, {"z", z}, {"display", display}});
    for (auto& p : extra) b.set(p.first, p.second);
    return b;
}

// A key names only the props it sets, so two keys of one track may carry different props. The ease
// is written only when given, and the tables below put it on the key a move starts from.
Json key(int frame, Props props, const char* ease = nullptr) {
    Json k = Json::object({{"frame", frame}});
    for (auto& p : props) k.set(p.first, p.second);
    if (ease) k.set("ease", ease);
    return k;
}

// Ties keys to a bone by name. The name has to match a bone of the same armature, and nothing here
// checks that. Keys are written in the order given, so list them by rising frame.
Json track(const std::string& boneName, std::vector<Json> keys) {
    Json arr = Json::array();
    for (auto& k : keys) arr.push(k);
    return Json::object({{"bone", boneName}, {"keys", arr}});
}

// The duration and the event frames are both in frames, so an event has to lie within the duration
// to be reached. With no tracks the movement animates nothing, which is what the plain idle
// movements use. The events field is left out of the JSON when there are none.
Json movement(const std::string& name, int duration, bool loop, std::vector<Json> tracks = {},
              std::vector<std::pair<int, std::string>> events = {}) {
    Json t = Json::array();
    for (auto& tr : tracks) t.push(tr);
    Json m = Json::object({{"name", name}, {"duration", duration}, {"loop", loop}, {"tracks", t}});
    if (!events.empty()) {
        Json ev = Json::array();
        for (auto& e : events) ev.push(Json::object({{"frame", e.first}, {"name", e.second}}));
        m.set("events", ev);
    }
    return m;
}

// Bones and movements keep the order of the vectors. Movement names must be complete here, since
// the armature's name is not added to them.
Json armature(const std::string& name, std::vector<Json> bones, std::vector<Json> movements) {
    Json b = Json::array(), mv = Json::array();
    for (auto& x : bones) b.push(x);
    for (auto& x : movements) mv.push(x);
    return Json::object({{"name", name}, {"bones", b}, {"movements", mv}});
}

// An armature whose rest pose is not centred on its origin names the anchor that puts the
// origin where the game places the node: (origin - box corner) / box size.
Json anchored(Json a, double anchorX, double anchorY) {
    a.set("anchorX", anchorX);
    a.set("anchorY", anchorY);
    return a;
}

// Wraps one or more armatures in the file header and writes them. It returns 0 on success and 1 on
// failure, so callers can add up the results and carry on with the next file after a failed one.
int writeFile(const std::string& root, const std::string& path, std::vector<Json> armatures) {
    Json list = Json::array();
    for (auto& a : armatures) list.push(a);
    Json file = Json::object({{"format", "quorbel-armature"}, {"version", 1}, {"armatures", list}});
    return writeTextFile(root, path, file.dump()) ? 0 : 1;
}

Props scale(double s) { return {{"scaleX", s}, {"scaleY", s}}; }
// Appends b's props to a copy of a. A name present in both would be set twice by key(), with b's
// value last.
Props with(Props a, Props b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}
Props op(int o) { return {{"opacity", o}}; }

// The movements every bubble-like armature has: idle, idle flourish, flight, appearance, removal
// (one frame event "remove" while it plays) and the goal item's flight and arrival ("end").
std::vector<Json> bubbleMovements(const std::string& a, const std::string& body, const std::string& pop, int removeFrames = 20) {
    // The order of the pushes matters: 0 Static, 1 Round, 2 Moving, 3 Add, 4 Remove, 5 Fly, 6
    // Collect. specials() replaces entries 0 and 4 by index, so a movement added here belongs at
    // the end. The body and pop arguments are bone names, and an empty pop leaves out its tracks.
    std::vector<Json> m;
    m.push_back(movement(a + "_Static", 60, true));
    // The body swells by 6% and is back at 1.0 on frame 90, where the loop restarts, so no jump
    // shows. The shine peaks at frame 20 and is dark from 50 on, which leaves a pause of 40 frames
    // between glints.
    m.push_back(movement(a + "_Round", 90, true,
                         {track(body, {key(0, scale(1.0), "sineInOut"), key(45, scale(1.06), "sineInOut"), key(90, scale(1.0))}),
                          track("shine", {key(0, op(0)), key(20, op(230)), key(50, op(0))})}));
    // The shine is hidden in the rest pose, so both keys give its opacity as well as the angle.
    // One full turn in 30 frames makes two turns a second, and 360 degrees looks the same as 0
    // when the loop restarts.
    m.push_back(movement(a + "_Moving", 30, true, {track("shine", {key(0, with(op(200), {{"rotation", 0}})), key(30, with(op(200), {{"rotation", 360}}))})}));
    // Grows past full size to 1.12 by frame 8 and settles at 1.0 by frame 14, which gives the
    // arrival a small bounce.
    m.push_back(movement(a + "_Add", 14, false,
                         {track(body, {key(0, with(scale(0.1), op(0)), "sineOut"), key(8, with(scale(1.12), op(255)), "sineInOut"), key(14, scale(1.0))})}));
    // The body's keys are derived from the length by integer division: 20 frames put its peak at 5
    // and its disappearance at 10, and 16 frames put them at 4 and 8. The pop takes the whole
    // length, so it is still spreading after the body has gone.
    std::vector<Json> removeTracks = {
        track(body, {key(0, with(scale(1.0), op(255)), "sineOut"), key(removeFrames / 4, scale(1.22)), key(removeFrames / 2, with(scale(1.3), op(0)))})};
    if (!pop.empty()) removeTracks.push_back(track(pop, {key(0, with(scale(0.55), op(255)), "sineOut"), key(removeFrames, with(scale(1.4), op(0)))}));
    // The event stays at frame 3 (50 ms) whatever the length, so removeFrames has to stay above 3.
    m.push_back(movement(a + "_Remove", removeFrames, false, removeTracks, {{3, "remove"}}));
    m.push_back(movement(a + "_Fly", 30, true, {track("shine", {key(0, with(op(255), {{"rotation", 0}})), key(30, with(op(255), {{"rotation", 360}}))})}));
    // The item swells to 1.5, then shrinks and fades as it is taken in. The "end" event comes at
    // frame 22, two frames before the movement is over.
    std::vector<Json> collectTracks = {track(body, {key(0, with(scale(1.0), op(255)), "sineOut"), key(10, scale(1.5)), key(24, with(scale(0.3), op(0)))})};
    if (!pop.empty()) collectTracks.push_back(track(pop, {key(0, with(scale(0.6), op(255))), key(24, with(scale(1.6), op(0)))}));
    m.push_back(movement(a + "_Collect", 24, false, collectTracks, {{22, "end"}}));
    return m;
}

// The bones are called "body", "shine" and "pop" because the tracks of bubbleMovements() look for
// those names. Here pop is a picture path, and an empty one leaves the bone out. It must be empty
// in both functions or in neither, or a track would name a bone that does not exist. The rising z
// draws the shine over the body and the pop over both.
std::vector<Json> bubbleBones(const std::string& picture, const std::string& pop) {
    std::vector<Json> b = {bone("body", picture, 0, 0, 0), bone("shine", "qev_bubble/shine.png", -12, 14, 1, op(0))};
    if (!pop.empty()) b.push_back(bone("pop", pop, 0, 0, 2, op(0)));
    return b;
}


// Writes one file per bubble colour. Folder, file and armature share one name, while the body and
// pop pictures are found by the colour's pinyin field, so those two pictures have to exist for
// each colour in the palette.
int bubblesWithPops(const std::string& root) {
    int failures = 0;
    for (const auto& c : bubbleColors()) {
        const std::string a = bubbleArmature(c);
        failures += writeFile(root, "qev_bubble/" + a + "/" + a + ".ExportJson",
                              {armature(a, bubbleBones("qev_bubble/" + c.pinyin + ".png", "qev_bubble/pop_" + c.pinyin + ".png"),
                                        bubbleMovements(a, "body", "pop"))});
    }
    return failures;
}

int specials(const std::string& root) {
    int failures = 0;
    {   // Air.
        const std::string a = "qev_kongqi";
        // Uses the ordinary bubble set with a shorter removal: with 16 frames the body is gone at
        // frame 8 and the pop at 16. It has no pop picture of its own and borrows one from the
        // colours.
        failures += writeFile(root, "qev_bubble/" + a + "/" + a + ".ExportJson",
                              {armature(a, bubbleBones("qev_bubble/kongqi.png", "qev_bubble/pop_qing.png"), bubbleMovements(a, "body", "pop", 16))});
    }
    {   // Lightning: a spark races along the row while it is removed.
        const std::string a = "qev_shandian";
        auto bones = bubbleBones("qev_bubble/shandian.png", "qev_bubble/pop_huang.png");
        // The spark has z 3, one above the pop, so the race along the row is drawn over the burst.
        // It is hidden at rest and appears only in the removal below.
        bones.push_back(bone("spark", "qev_bubble/shandian_spark.png", 0, 0, 3, op(0)));
        auto moves = bubbleMovements(a, "body", "pop", 30);
        // Entry 4 is the Remove movement, replaced as a whole, so the name and the "remove" event
        // have to be given again. The spark stretches from 0.2 to 5.6 times its width in 10
        // frames, then keeps that width while it thins from 1.4 to 0.6 and fades out by frame 30.
        moves[4] = movement(a + "_Remove", 30, false,
                            {track("body", {key(0, with(scale(1.0), op(255))), key(8, scale(1.25)), key(16, with(scale(1.3), op(0)))}),
                             track("spark", {key(0, {{"scaleX", 0.2}, {"scaleY", 1.0}, {"opacity", 255}}, "sineOut"),
                                             key(10, {{"scaleX", 5.6}, {"scaleY", 1.4}, {"opacity", 255}}),
                                             key(30, {{"scaleX", 5.6}, {"scaleY", 0.6}, {"opacity", 0}})}),
                             track("pop", {key(0, with(scale(0.55), op(255))), key(30, with(scale(1.5), op(0)))})},
                            {{3, "remove"}});
        failures += writeFile(root, "qev_bubble/" + a + "/" + a + ".ExportJson", {armature(a, bones, moves)});
    }
    {   // Rock: crumbles instead of bursting.
        const std::string a = "qev_shitou";
        // The empty pop matches the empty picture passed to bubbleBones() below, so neither a pop
        // bone nor a pop track exists.
        auto moves = bubbleMovements(a, "body", "", 16);
        // The rock shrinks to 0.55, turns by 40 degrees and sinks by 20 while it fades. The sineIn
        // ease makes it start slowly, as something giving way, and the event comes at frame 2
        // instead of 3.
        moves[4] = movement(a + "_Remove", 16, false,
                            {track("body", {key(0, with(with(scale(1.0), op(255)), {{"rotation", 0}}), "sineIn"),
                                            key(16, with(with(scale(0.55), op(0)), {{"rotation", 40}, {"y", -20}}))})},
                            {{2, "remove"}});
        failures += writeFile(root, "qev_bubble/" + a + "/" + a + ".ExportJson", {armature(a, bubbleBones("qev_bubble/shitou.png", ""), moves)});
    }
    {   // Black hole: a turning swirl; two hits crack it before it breaks.
        const std::string a = "heidong";
        // The bones are listed by hand because the swirl goes between body and shine, which moves
        // shine to z 2 and pop to z 3. The names body, shine and pop must stay, since the shared
        // movements still address them. Unlike shine and pop, the swirl is visible at rest, with
        // opacity 200.
        std::vector<Json> bones = {bone("body", "qev_bubble/heidong.png", 0, 0, 0), bone("swirl", "qev_bubble/heidong_swirl.png", 0, 0, 1, op(200)),
                                   bone("shine", "qev_bubble/shine.png", -12, 14, 2, op(0)), bone("pop", "qev_bubble/pop_zi.png", 0, 0, 3, op(0))};
        // There is no ease, so the swirl turns at an even speed. With a whole turn such as -360
        // the last frame looks like the first and the loop shows no jerk.
        auto spin = [](int frames, int degrees) {
            return track("swirl", {key(0, {{"rotation", 0}}), key(frames, {{"rotation", degrees}})});
        };
        // A single key at frame 0 is enough to set the body's picture for the whole movement.
        auto look = [](const std::string& pic) { return track("body", {key(0, {{"display", pic}})}); };
        // One hit squeezes the body to 0.82 by frame 6, lets it spring to 1.12 by 14 and settle at
        // 1.0 by 24. Meanwhile the swirl turns back through 240 degrees, flaring to 255 and ending
        // at its rest opacity of 200. The picture is set in the first key, so a hit does not
        // depend on what was shown before it.
        auto hit = [&](const std::string& name, const std::string& pic) {
            return movement(name, 24, false,
                            {track("body", {key(0, {{"display", pic}, {"scaleX", 1.0}, {"scaleY", 1.0}}, "sineOut"), key(6, scale(0.82), "sineInOut"),
                                            key(14, scale(1.12), "sineInOut"), key(24, scale(1.0))}),
                             track("swirl", {key(0, {{"rotation", 0}, {"opacity", 255}}), key(24, {{"rotation", -240}, {"opacity", 200}})})});
        };
        auto moves = bubbleMovements(a, "body", "pop", 24);
        // Replaces the empty shared idle, because this one has to put the undamaged picture back
        // as well as turn the swirl. A turn takes 120 frames, or 2 s.
        moves[0] = movement(a + "_Static", 120, true, {look("qev_bubble/heidong.png"), spin(120, -360)});
        // Each hit plays on the picture of the state it starts from, and the idle that belongs
        // after it brings in the next: Hit shows heidong.png and Static01 heidong_1.png, then
        // Hit01 shows heidong_1.png and Static02 heidong_2.png. The cracks therefore appear when
        // the idle starts and not at the moment of the hit.
        moves.push_back(hit("heidong_Hit", "qev_bubble/heidong.png"));
        moves.push_back(movement("heidong_Static01", 120, true, {look("qev_bubble/heidong_1.png"), spin(120, -360)}));
        moves.push_back(hit("heidong_Hit01", "qev_bubble/heidong_1.png"));
        // In the last state a turn takes 90 frames instead of 120, so the swirl spins a third
        // faster.
        moves.push_back(movement("heidong_Static02", 90, true, {look("qev_bubble/heidong_2.png"), spin(90, -360)}));
        failures += writeFile(root, "qev_bubble/heidong/heidong.ExportJson", {armature(a, bones, moves)});
    }
    {   // Cloud cover.
        const std::string a = kCloudArmature;
        // The cloud has a single bone called "cloud", so the shared bubble movements do not fit
        // and it gets just two of its own. Idle, it drifts 3 units to the side and back over 240
        // frames (4 s). Its removal carries no "remove" event, unlike those of the bubbles, so
        // nothing may wait for one.
        failures += writeFile(root, "qev_bubble/qev_yunduo/qev_yunduo.ExportJson",
                              {armature(a, {bone("cloud", "qev_bubble/yunduo.png", 0, 0, 0)},
                                        {movement(a + "_Static", 240, true,
                                                  {track("cloud", {key(0, {{"x", 0}}, "sineInOut"), key(120, {{"x", 3}}, "sineInOut"), key(240, {{"x", 0}})})}),
                                         movement(a + "_Remove", 20, false,
                                                  {track("cloud", {key(0, with(scale(1.0), op(255)), "sineOut"), key(20, with(scale(1.5), op(0)))})})})});
    }
    return failures;
}

int gems(const std::string& root) {
    int failures = 0;
    // Besides body and sparkle a gem has four shards, resting hidden at the corners, 30 units out
    // on each axis. Their names, shard0 to shard3, are built the same way in gemMoves below.
    auto gemBones = [](const std::string& picture) {
        std::vector<Json> b = {bone("body", picture, 0, 0, 0), bone("shine", "qev_effect/sparkle.png", -52, 50, 1, op(0))};
        // gemMoves repeats this table, and both have to keep the same order: shard i rests in
        // direction i and flies on in that direction. Swapping rows in one of them would send
        // shards across the gem.
        const double dirs[4][2] = {{-1, 1}, {1, 1}, {1, -1}, {-1, -1}};
        for (int i = 0; i < 4; ++i) b.push_back(bone("shard" + std::to_string(i), "qev_baoshi/shard.png", dirs[i][0] * 30, dirs[i][1] * 30, 2, op(0)));
        return b;
    };
    // Gives the same seven movement suffixes as bubbleMovements(), in the same order, with tracks
    // for the gem's own bones.
    auto gemMoves = [](const std::string& a) {
        std::vector<Json> m;
        // A glint once per 150 frames (2.5 s): dark until frame 100, brightest at 115, gone by
        // 135. The second op(0) key at 100 keeps the sparkle dark, as without it the opacity would
        // climb all the way from frame 0.
        m.push_back(movement(a + "_Static", 150, true, {track("shine", {key(0, op(0)), key(100, op(0)), key(115, with(op(255), scale(1.2))), key(135, with(op(0), scale(0.6)))})}));
        m.push_back(movement(a + "_Round", 60, true, {track("shine", {key(0, op(0)), key(30, op(255)), key(60, op(0))})}));
        m.push_back(movement(a + "_Moving", 30, true));
        m.push_back(movement(a + "_Add", 14, false, {track("body", {key(0, with(scale(0.2), op(0)), "sineOut"), key(14, with(scale(1.0), op(255)))})}));
        // The body is gone by frame 14, halfway through, and leaves the second half to the shards.
        std::vector<Json> removeTracks = {track("body", {key(0, with(scale(1.0), op(255)), "sineOut"), key(6, scale(1.15)), key(14, with(scale(1.1), op(0)))})};
        const double dirs[4][2] = {{-1, 1}, {1, 1}, {1, -1}, {-1, -1}};
        // Track values are offsets, so each shard starts at 0,0 on its own corner. Shard 0 rests
        // at (-30, 30), moves by (-90, 90) and ends at (-120, 120), faded out after half a turn.
        for (int i = 0; i < 4; ++i)
            removeTracks.push_back(track("shard" + std::to_string(i),
                                         {key(0, {{"x", 0}, {"y", 0}, {"opacity", 255}, {"rotation", 0}}, "sineOut"),
                                          key(28, {{"x", dirs[i][0] * 90}, {"y", dirs[i][1] * 90}, {"opacity", 0}, {"rotation", 180}})}));
        // The event comes at frame 4 here, one frame later than for a bubble.
        m.push_back(movement(a + "_Remove", 28, false, removeTracks, {{4, "remove"}}));
        // In flight the sparkle pulses between 255 and 120 and does not go dark, so the gem
        // glitters all the way.
        m.push_back(movement(a + "_Fly", 30, true, {track("shine", {key(0, op(255)), key(15, op(120)), key(30, op(255))})}));
        m.push_back(movement(a + "_Collect", 24, false, {track("body", {key(0, with(scale(1.0), op(255)), "sineOut"), key(10, scale(1.4)), key(24, with(scale(0.3), op(0)))})},
                             {{22, "end"}}));
        return m;
    };
    for (const auto& c : bubbleColors()) {
        const std::string n = std::to_string(c.colorId);
        const std::string a = "qev_baoshi_" + n;
        // Usually one armature per file. The extra one needs its movements named after the pattern
        // too, which is why gemMoves() is called again with it. It is written only if the palette
        // holds a colour with id 1.
        std::vector<Json> arms = {armature(a, gemBones("qev_baoshi/baoshi_" + n + ".png"), gemMoves(a))};
        // The catalogue names the gem animation by its pattern; a gem goal item is built from
        // that very name, so the first gem file also defines an armature called so.
        if (c.colorId == 1) arms.push_back(armature(kGemArmaturePattern, gemBones("qev_baoshi/baoshi_any.png"), gemMoves(kGemArmaturePattern)));
        failures += writeFile(root, "qev_baoshi/" + a + "/" + a + ".ExportJson", arms);
    }
    return failures;
}

// Writes the star tile, whose glow lies over the tile and is hidden at rest. Idle, the glow rises
// to just 70 of 255 and back over 2 s. A hit starts at its strongest, with the tile at 1.18 and
// the glow at full, and only dies down from there, so it answers the touch at once. Collect
// reports "end" at frame 22 like the bubbles, while Remove is a plain fade without an event.
int tiles(const std::string& root) {
    const std::string a = kTileArmature;
    return writeFile(root, "qev_star/qev_star.ExportJson",
                     {armature(a, {bone("tile", "qev_star/star_tile.png", 0, 0, 0), bone("glow", "qev_star/star_glow.png", 0, 0, 1, op(0))},
                               {movement(a + "_Static", 120, true, {track("glow", {key(0, op(0)), key(60, op(70)), key(120, op(0))})}),
                                movement(a + "_Hit", 24, false,
                                         {track("glow", {key(0, with(op(255), scale(0.8)), "sineOut"), key(24, with(op(0), scale(1.3)))}),
                                          track("tile", {key(0, scale(1.18), "sineOut"), key(24, scale(1.0))})}),
                                movement(a + "_Fly", 30, true, {track("tile", {key(0, {{"rotation", 0}}), key(30, {{"rotation", 360}})})}),
                                movement(a + "_Collect", 24, false,
                                         {track("tile", {key(0, with(scale(1.0), op(255)), "sineOut"), key(10, scale(1.4)), key(24, with(scale(0.3), op(0)))}),
                                          track("glow", {key(0, op(255)), key(24, with(op(0), scale(1.5)))})},
                                         {{22, "end"}}),
                                movement(a + "_Remove", 20, false, {track("tile", {key(0, op(255)), key(20, op(0))})})})});
}

int fluffBalls(const std::string& root) {
    int failures = 0;
    // The loop variable is a std::string and not a const char*, so that the + below joins text.
    for (const std::string c : {"lan", "huang", "hong"}) {
        const std::string a = "qev_maoqiu_" + c;
        // Hit swaps to the second picture at frame 0 and back at frame 16. Static and Add also
        // name the normal picture in their first key, so a ball whose hit was cut short does not
        // keep the wrong one.
        const std::string pic = "qev_maoqiu/" + c + ".png", hitPic = "qev_maoqiu/" + c + "_hit.png";
        // The hit squashes and stretches while keeping the area nearly constant, which makes the
        // ball look soft: 1.3 x 0.75 is about 0.98 and 0.9 x 1.12 about 1.01. Hit, Remove and Add
        // last 18 frames each, and none of these movements carries an event.
        std::vector<Json> moves = {
            movement(a + "_Static", 90, true, {track("ball", {key(0, {{"display", pic}, {"y", 0}}, "sineInOut"), key(45, {{"y", 3}}, "sineInOut"), key(90, {{"y", 0}})})}),
            movement(a + "_Hit", 18, false,
                     {track("ball", {key(0, {{"display", hitPic}, {"scaleX", 1.0}, {"scaleY", 1.0}}, "sineOut"),
                                     key(4, {{"scaleX", 1.3}, {"scaleY", 0.75}}, "sineInOut"), key(10, {{"scaleX", 0.9}, {"scaleY", 1.12}}),
                                     key(16, {{"display", pic}, {"scaleX", 1.0}, {"scaleY", 1.0}})})}),
            movement(a + "_Remove", 18, false, {track("ball", {key(0, with(scale(1.0), op(255)), "sineIn"), key(18, with(scale(0.1), op(0)))})}),
            movement(a + "_Add", 18, false,
                     {track("ball", {key(0, {{"display", pic}, {"scaleX", 0.1}, {"scaleY", 0.1}, {"opacity", 0}}, "sineOut"),
                                     key(10, with(scale(1.25), op(255)), "sineInOut"), key(18, scale(1.0))})})};
        // Only this colour has a second way to appear, spinning two full turns while it grows. The
        // last key repeats 720 because dropping to 0 would spin the ball back during the final ten
        // frames. 720 degrees looks the same as the rest pose, so the next movement can start from
        // 0 without a jump.
        if (c == "hong")
            moves.push_back(movement(a + "_Add02", 30, false,
                                     {track("ball", {key(0, {{"display", pic}, {"scaleX", 0.2}, {"scaleY", 0.2}, {"rotation", 0}}, "sineOut"),
                                                     key(20, with(scale(1.35), {{"rotation", 720}}), "sineInOut"), key(30, with(scale(1.0), {{"rotation", 720}}))})}));
        failures += writeFile(root, "qev_effect/" + a + "/" + a + ".ExportJson", {armature(a, {bone("ball", pic, 0, 0, 0)}, moves)});
    }
    return failures;
}

// Writes three skill items with the same four suffixes: a Static without tracks, Round while
// waiting, a faster Moving and a Remove. None of the removals carries an event, so their end can
// be told only by their length.
int skills(const std::string& root) {
    int failures = 0;
    {
        // The tail sits 38 units below the body and has the lowest z, so it is drawn behind it. In
        // flight it is stretched to between 1.3 and 1.5 and flickers five times a second (12
        // frames). On removal the tail goes by frame 6 and the body by frame 8, under a blast that
        // starts at once and lasts 24 frames.
        const std::string a = "qev_fireball";
        failures += writeFile(root, "qev_effect/qev_fireball/qev_fireball.ExportJson",
                              {armature(a, {bone("tail", "qev_skill/fire_tail.png", 0, -38, 0), bone("body", "qev_skill/fireball.png", 0, 0, 1),
                                            bone("blast", "qev_skill/blast.png", 0, 0, 2, op(0))},
                                        {movement(a + "_Static", 30, true),
                                         movement(a + "_Round", 20, true,
                                                  {track("body", {key(0, scale(1.0), "sineInOut"), key(10, scale(1.08), "sineInOut"), key(20, scale(1.0))}),
                                                   track("tail", {key(0, {{"scaleY", 1.0}, {"opacity", 230}}), key(10, {{"scaleY", 1.2}, {"opacity", 255}}),
                                                                  key(20, {{"scaleY", 1.0}, {"opacity", 230}})})}),
                                         movement(a + "_Moving", 12, true, {track("tail", {key(0, {{"scaleY", 1.3}}), key(6, {{"scaleY", 1.5}}), key(12, {{"scaleY", 1.3}})})}),
                                         movement(a + "_Remove", 24, false,
                                                  {track("blast", {key(0, with(scale(0.4), op(255)), "sineOut"), key(24, with(scale(1.4), op(0)))}),
                                                   track("body", {key(0, op(255)), key(8, op(0))}), track("tail", {key(0, op(255)), key(6, op(0))})})})});
    }
    {
        // Waiting, the body rocks between -6 and 6 degrees, and since the loop both starts and
        // ends at -6 it does not snap back to upright. In flight it makes a full turn in 20
        // frames, three a second. The blast grows to 1.8, wider than the fireball's 1.4.
        const std::string a = "qev_zhadan";
        failures += writeFile(root, "qev_effect/qev_zhadan/qev_zhadan.ExportJson",
                              {armature(a, {bone("body", "qev_skill/zhadan.png", 0, 0, 0), bone("blast", "qev_skill/blast.png", 0, 0, 1, op(0))},
                                        {movement(a + "_Static", 30, true),
                                         movement(a + "_Round", 30, true,
                                                  {track("body", {key(0, {{"rotation", -6}}, "sineInOut"), key(15, {{"rotation", 6}}, "sineInOut"), key(30, {{"rotation", -6}})})}),
                                         movement(a + "_Moving", 20, true, {track("body", {key(0, {{"rotation", 0}}), key(20, {{"rotation", 360}})})}),
                                         movement(a + "_Remove", 28, false,
                                                  {track("blast", {key(0, with(scale(0.3), op(255)), "sineOut"), key(28, with(scale(1.8), op(0)))}),
                                                   track("body", {key(0, with(scale(1.0), op(255))), key(6, with(scale(1.4), op(0)))})})})});
    }
    {
        // Round and Moving are the same full turn at different speeds, 120 frames against 30, so
        // the ball rolls four times as fast in flight. On removal a ring spreads from 0.3 to 1.6
        // while the body fades within 10 frames.
        const std::string a = "qev_caiqiu";
        failures += writeFile(root, "qev_effect/qev_caiqiu/qev_caiqiu.ExportJson",
                              {armature(a, {bone("body", "qev_skill/caiqiu.png", 0, 0, 0), bone("ring", "qev_skill/rainbow_ring.png", 0, 0, 1, op(0))},
                                        {movement(a + "_Static", 30, true),
                                         movement(a + "_Round", 120, true, {track("body", {key(0, {{"rotation", 0}}), key(120, {{"rotation", 360}})})}),
                                         movement(a + "_Moving", 30, true, {track("body", {key(0, {{"rotation", 0}}), key(30, {{"rotation", 360}})})}),
                                         movement(a + "_Remove", 28, false,
                                                  {track("ring", {key(0, with(scale(0.3), op(255)), "sineOut"), key(28, with(scale(1.6), op(0)))}),
                                                   track("body", {key(0, op(255)), key(10, op(0))})})})});
    }
    return failures;
}

// Writes the one-off effects. Armature and movement names are spelt out for most of them and do
// not always share a prefix or capitals: qev_GoalStar has qev_goalStar_add, and qev_libaohe1 has
// qev_libaohe_Static. Deriving one from the other would therefore miss.
int effects(const std::string& root) {
    int failures = 0;
    {   // Jar tube: a burst of light above the jar when a bubble drops in.
        std::vector<Json> bones = {bone("glow", "qev_effect/qev_tube/tube_glow.png", 0, 110, 0, op(0))};
        std::vector<Json> tracks = {track("glow", {key(0, {{"opacity", 0}, {"scaleY", 0.3}}, "sineOut"), key(6, {{"opacity", 255}, {"scaleY", 1.0}}),
                                                   key(36, {{"opacity", 0}, {"scaleY", 1.1}})})};
        // The three sparks stand at x -30, 0 and 30 and set off one after another. They light up
        // at frames 2, 5 and 8, climb by 150, 170 and 190, and are gone at 30, 32 and 34, inside
        // the 36 frames of the movement.
        for (int i = 0; i < 3; ++i) {
            const std::string n = "spark" + std::to_string(i);
            bones.push_back(bone(n, "qev_effect/sparkle.png", -30 + i * 30, 20, 1, op(0)));
            tracks.push_back(track(n, {key(0, {{"y", 0}, {"opacity", 0}}), key(2 + i * 3, {{"y", 10}, {"opacity", 255}}, "sineOut"),
                                       key(30 + i * 2, {{"y", 150 + i * 20}, {"opacity", 0}})}));
        }
        // Rest box: the 130 x 230 glow from y -5 to 225 (its centre 110 above the jar).
        failures += writeFile(root, "qev_effect/qev_tube/qev_tube.ExportJson",
                              {anchored(armature("qev_tube", bones, {movement("qev_tube_Static", 60, true), movement("qev_tube_emit", 36, false, tracks)}),
                                        0.5, 5.0 / 230.0)});
    }
    // The bolt reaches full brightness and 1.2 times its height in 5 frames and takes the other 35
    // to fade. It plays once and ends hidden.
    failures += writeFile(root, "qev_effect/qev_shandianEnd/qev_shandianEnd.ExportJson",
                          {armature("qev_shandianEnd", {bone("bolt", "qev_effect/qev_shandianEnd/bolt.png", 0, 0, 0, op(0))},
                                    {movement("qev_shandianEnd_Add", 40, false,
                                              // One flash that dies away: no flicker across the top of the board.
                                              {track("bolt", {key(0, {{"opacity", 0}, {"scaleY", 0.5}}), key(5, {{"opacity", 255}, {"scaleY", 1.2}}),
                                                              key(16, op(230)), key(40, {{"opacity", 0}, {"scaleY", 0.8}})})})})});
    // Each loop turns the glow by 90 degrees and then starts again at 0, so its picture has to
    // look the same after a quarter turn. Size and opacity do return to their starting values.
    failures += writeFile(root, "qev_effect/qev_glowEnd/qev_glowEnd.ExportJson",
                          {armature("qev_glowEnd", {bone("glow", "qev_effect/qev_glowEnd/glow.png", 0, 0, 0, op(0))},
                                    {movement("qev_glowEnd_run", 40, true,
                                              {track("glow", {key(0, {{"opacity", 200}, {"scaleX", 0.9}, {"scaleY", 0.9}, {"rotation", 0}}, "sineInOut"),
                                                              key(20, {{"opacity", 255}, {"scaleX", 1.15}, {"scaleY", 1.15}, {"rotation", 45}}, "sineInOut"),
                                                              key(40, {{"opacity", 200}, {"scaleX", 0.9}, {"scaleY", 0.9}, {"rotation", 90}})})})})});
    // Armature and movement are both called plain "lightball", without the prefix used in the
    // path.
    failures += writeFile(root, "qev_effect/qev_lightball/qev_lightball.ExportJson",
                          {armature("lightball", {bone("puff", "qev_effect/qev_lightball/lightball.png", 0, 0, 0, op(0))},
                                    {movement("lightball", 24, false, {track("puff", {key(0, with(scale(0.4), op(255)), "sineOut"), key(24, with(scale(1.3), op(0)))})})})});
    {   // Coins raining down from the top of the screen.
        std::vector<Json> bones, tracks;
        for (int i = 0; i < 8; ++i) {
            const std::string n = "coin" + std::to_string(i);
            // Eight coins, 60 apart, spread evenly about the origin from -210 to 210.
            const double x = -210 + i * 60;
            bones.push_back(bone(n, "qev_effect/qev_coin/coin.png", x, 0, i, op(0)));
            // Scatters the start frames without random numbers, so the output is the same on each
            // run: 0, 5, 10, 15, 3, 8, 13 and 1 for coins 0 to 7. The latest coin ends at 15 + 44
            // = 59, within the 64 frames of the movement; a larger spread would need a longer one.
            const int d = (i * 5) % 17;
            // A coin falls for 34 frames with one full turn, then fades over 10 more while it
            // drops another 40. The i % 3 term varies the depth: -260, -300 or -340 before the
            // fade.
            tracks.push_back(track(n, {key(0, {{"opacity", 0}, {"y", 0}}), key(d, {{"opacity", 255}, {"y", 0}, {"rotation", 0}}, "sineIn"),
                                       key(d + 34, {{"opacity", 255}, {"y", -260.0 - (i % 3) * 40}, {"rotation", 360}}),
                                       key(d + 44, {{"opacity", 0}, {"y", -300.0 - (i % 3) * 40}})}));
        }
        failures += writeFile(root, "qev_effect/qev_coin/qev_coin.ExportJson", {armature("qev_coin", bones, {movement("qev_coin_add", 64, false, tracks)})});
    }
    // The star has three stages. It pops in and posts "to_fly" at frame 28, two frames before the
    // end; then it spins in a loop that can run as long as the flight takes; on arrival it shrinks
    // from 1.3 to 1.0 under a spreading glow.
    failures += writeFile(root, "qev_effect/qev_GoalStar/qev_GoalStar.ExportJson",
                          {armature("qev_GoalStar", {bone("glow", "qev_effect/qev_GoalStar/star_glow.png", 0, 0, 0, op(0)), bone("star", "qev_effect/qev_GoalStar/star.png", 0, 0, 1)},
                                    {movement("qev_goalStar_add", 30, false,
                                              {track("star", {key(0, scale(0.1), "sineOut"), key(20, scale(1.4), "sineInOut"), key(30, scale(1.0))}),
                                               track("glow", {key(0, op(255)), key(30, op(0))})},
                                              {{28, "to_fly"}}),
                                     movement("qev_goalStar_fly", 24, true, {track("star", {key(0, {{"rotation", 0}}), key(24, {{"rotation", 360}})})}),
                                     movement("qev_goalStar_get", 24, false,
                                              {track("glow", {key(0, with(scale(0.5), op(255)), "sineOut"), key(24, with(scale(1.8), op(0)))}),
                                               track("star", {key(0, scale(1.3), "sineOut"), key(24, scale(1.0))})})})});
    {
        std::vector<Json> bones = {bone("burst", "qev_effect/qev_win_star/burst.png", 0, 0, 0, op(0))};
        std::vector<Json> tracks = {track("burst", {key(0, {{"opacity", 255}, {"scaleX", 0.3}, {"scaleY", 0.3}, {"rotation", 0}}, "sineOut"),
                                                    key(40, {{"opacity", 0}, {"scaleX", 1.5}, {"scaleY", 1.5}, {"rotation", 60}})})};
        for (int i = 0; i < 5; ++i) {
            const std::string n = "spark" + std::to_string(i);
            bones.push_back(bone(n, "qev_effect/sparkle.png", 0, 0, 1, op(0)));
            // Five end points, one per spark, about equally far from the centre (92 to 100 units).
            // The loop bound has to match the length of these arrays.
            const double dx[] = {-90, 90, -60, 60, 0}, dy[] = {40, 40, -70, -70, 100};
            tracks.push_back(track(n, {key(0, {{"x", 0}, {"y", 0}, {"opacity", 255}}, "sineOut"), key(36, {{"x", dx[i]}, {"y", dy[i]}, {"opacity", 0}})}));
        }
        failures += writeFile(root, "qev_effect/qev_win_star/qev_win_star.ExportJson", {armature("qev_win_star", bones, {movement("qev_win_star_Light", 40, false, tracks)})});
    }
    // The closed chest stands still until frame 84, then shakes with swings of 5, 5 and 3 degrees
    // and rests again from 108, once every 2 s. Its first key names the closed picture because the
    // opening movement swaps in the open one. Opening fades the chest while the particles spread,
    // and posts "end" at frame 28 of 30.
    failures += writeFile(root, "qev_effect/qev_libaohe1/qev_libaohe1.ExportJson",
                          {armature("qev_libaohe1", {bone("chest", "qev_effect/qev_libaohe1/chest_closed.png", 0, 0, 0), bone("lizi", "qev_effect/qev_libaohe1/lizi.png", 0, 20, 1, op(0))},
                                    {movement("qev_libaohe_Static", 120, true,
                                              {track("chest", {key(0, {{"display", "qev_effect/qev_libaohe1/chest_closed.png"}, {"rotation", 0}}), key(84, {{"rotation", 0}}),
                                                               key(90, {{"rotation", -5}}), key(96, {{"rotation", 5}}), key(102, {{"rotation", -3}}), key(108, {{"rotation", 0}})}),
                                               track("lizi", {key(0, op(0)), key(90, op(0)), key(100, op(200)), key(120, op(0))})}),
                                     movement("qev_libaohe_Lizi", 30, false,
                                              {track("chest", {key(0, {{"display", "qev_effect/qev_libaohe1/chest_open.png"}, {"opacity", 255}, {"scaleX", 1.0}, {"scaleY", 1.0}}, "sineOut"),
                                                               key(30, {{"opacity", 0}, {"scaleX", 1.2}, {"scaleY", 1.2}})}),
                                               track("lizi", {key(0, with(scale(0.5), op(255)), "sineOut"), key(30, with(scale(1.8), op(0)))})},
                                              {{28, "end"}}),
                                     movement("qev_libaohe_Shuaxin", 40, true,
                                              {track("chest", {key(0, {{"display", ""}})}),
                                               track("lizi", {key(0, {{"opacity", 0}, {"rotation", 0}}), key(20, {{"opacity", 255}, {"rotation", 20}}), key(40, {{"opacity", 0}, {"rotation", 40}})})})})});
    // Tutorial finger: presses above the launcher, drags up and lifts (placed at the screen centre).
    // Rest box: x -60..61 (ring and finger), y -282..-90, so the origin (the screen centre) sits
    // above the box and the gesture starts just above the launcher.
    failures += writeFile(root, "UI/UI/Guid/tutorialFinger/qev_tutorialFinger.ExportJson",
                          {anchored(armature("qev_tutorialFinger",
                                    {bone("ring", "UI/UI/Guid/tutorialFinger/tap_ring.png", 0, -150, 0, op(0)), bone("finger", "UI/UI/Guid/tutorialFinger/finger.png", 6, -212, 1, op(0))},
                                    {movement("qev_tutorialFinger_add", 100, true,
                                              {track("finger", {key(0, {{"x", 0}, {"y", 0}, {"opacity", 0}}), key(10, {{"x", 0}, {"y", 0}, {"opacity", 255}}, "sineInOut"),
                                                                key(60, {{"x", 120}, {"y", 300}, {"opacity", 255}}), key(72, {{"x", 120}, {"y", 300}, {"opacity", 0}}),
                                                                key(100, {{"opacity", 0}})}),
                                               track("ring", {key(0, with(scale(0.5), op(0))), key(10, with(scale(0.5), op(255)), "sineOut"), key(30, with(scale(1.3), op(0)))})})}),
                                    60.0 / 121.0, 282.0 / 192.0)});
    {   // Combo animations.
        // These four armatures go into one file, so loading it brings in the number, the pop and
        // both flames together.
        std::vector<Json> arms;
        // The number follows the word by two frames, peaking at 10 against 8 and settling at 16
        // against 14. Both hold until 44 and fade by 60. The number rests turned by -90 degrees,
        // and since its track names no rotation it keeps that angle throughout.
        arms.push_back(armature("qev_combo_num", {bone("word", "qev_effect/qev_combo/combo_text.png", 0, 50, 0, op(0)),
                                                  bone("num", "qev_effect/qev_combo/num_slot.png", 0, -20, 1, {{"opacity", 0}, {"rotation", -90}})},
                                {movement("qev_combo_num_show", 60, false,
                                          {track("word", {key(0, with(scale(0.3), op(0)), "sineOut"), key(8, with(scale(1.2), op(255)), "sineInOut"), key(14, scale(1.0)),
                                                          key(44, op(255)), key(60, op(0))}),
                                           track("num", {key(0, with(scale(0.3), op(0)), "sineOut"), key(10, with(scale(1.3), op(255)), "sineInOut"), key(16, scale(1.0)),
                                                         key(44, op(255)), key(60, op(0))})})}));
        // The add movement is a single frame that keeps the pop hidden; only hit shows it.
        arms.push_back(armature("qev_comboFX_pop", {bone("pop", "qev_effect/qev_combo/pop.png", 0, 0, 0, op(0))},
                                {movement("qev_comboFX_pop_add", 1, false, {track("pop", {key(0, op(0))})}),
                                 movement("qev_comboFX_pop_hit", 30, false, {track("pop", {key(0, with(scale(0.3), op(255)), "sineOut"), key(30, with(scale(1.4), op(0)))})})}));
        // The second level is the same pair of flames under another name and 1.3 times as large,
        // so a change to the tracks reaches both.
        for (int level = 1; level <= 2; ++level) {
            const std::string a = level == 1 ? "qev_combo_flame" : "qev_combo_flame2";
            const double s = level == 1 ? 1.0 : 1.3;
            // The pillars breathe slowly (1.5 times a second) and only a little in brightness:
            // together they stand on almost a quarter of the screen.
            auto flameTrack = [&](const std::string& b, double sx) {
                // The last key repeats the first, so the loop closes without a step. The factor s
                // goes into both scales; at level 2 the height swings between 1.3 and 1.378.
                return track(b, {key(0, {{"opacity", 215}, {"scaleX", sx * s}, {"scaleY", s}}, "sineInOut"), key(20, {{"opacity", 255}, {"scaleX", sx * s}, {"scaleY", s * 1.06}}, "sineInOut"),
                                 key(40, {{"opacity", 215}, {"scaleX", sx * s}, {"scaleY", s}})});
            };
            // The right flame is mirrored by its rest scale of -1. Track scales are factors on the
            // rest pose, so both sides pass 1.0; a -1.0 for the right one would undo the
            // mirroring. The add movement keeps both flames hidden for 12 frames.
            arms.push_back(armature(a, {bone("left", "qev_effect/qev_combo/flame.png", -290, 0, 0, op(0)), bone("right", "qev_effect/qev_combo/flame.png", 290, 0, 0, {{"opacity", 0}, {"scaleX", -1.0}})},
                                    {movement(a + "_add", 12, false, {track("left", {key(0, op(0))}), track("right", {key(0, op(0))})}),
                                     movement(a + "_hit", 40, true, {flameTrack("left", 1.0), flameTrack("right", 1.0)})}));
        }
        failures += writeFile(root, "qev_effect/qev_combo/qev_combo.ExportJson", arms);
    }
    return failures;
}

}  // namespace

// Adds up the failed files, so 0 means that each one was written. The + does not stop early, so a
// failure in one group does not keep the others from being written. C++ leaves the order of these
// calls open, so no group may rely on another having run first.
int writeArmatures(const std::string& root) {
    return bubblesWithPops(root) + specials(root) + gems(root) + tiles(root) + fluffBalls(root) + skills(root) + effects(root);
}
