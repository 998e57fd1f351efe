// The animation files: every picture they name exists, and the armatures and movements the game
// plays by fixed names are there (with the frame events the game waits for).
#include <gtest/gtest.h>

#include "ContentFiles.h"

using namespace content_check;

TEST(ContentAnimations, EveryPictureNamedByAnAnimationExists) {
    // Guards against a scan that finds little or nothing, since the loop below would then pass
    // without checking anything.
    ASSERT_GT(allArmatures().size(), 30u);
    // A missing picture does not stop the loop, so one run lists all of them with the armature and
    // file that name them.
    for (const auto& a : allArmatures())
        for (const auto& pic : a.second.pictures) EXPECT_TRUE(exists(pic)) << a.first << " in " << a.second.file << " shows " << pic;
}

// Looks each armature up by name and file together, so a definition of the same name in another
// file does not count. The table is the list to extend when the game starts to play another
// movement by a fixed name.
TEST(ContentAnimations, FixedArmaturesHaveTheMovementsTheGamePlays) {
    struct Case {
        const char* file;
        const char* armature;
        std::vector<std::string> movements;
        // The event must be raised by the named movement itself: "to_fly" counts for
        // qev_goalStar_add and would not help if another movement raised it.
        std::vector<std::pair<std::string, std::string>> events;  // (movement, frame event)
    };
    // The names are written out because they do not follow from one another. The file
    // qev_lightball defines the armature "lightball", and qev_GoalStar has movements that begin
    // with qev_goalStar, with a small g.
    const Case cases[] = {
        {"qev_effect/qev_maoqiu_lan/qev_maoqiu_lan.ExportJson", "qev_maoqiu_lan", {"qev_maoqiu_lan_Static", "qev_maoqiu_lan_Hit", "qev_maoqiu_lan_Remove", "qev_maoqiu_lan_Add"}, {}},
        {"qev_effect/qev_maoqiu_huang/qev_maoqiu_huang.ExportJson", "qev_maoqiu_huang", {"qev_maoqiu_huang_Static", "qev_maoqiu_huang_Hit", "qev_maoqiu_huang_Remove", "qev_maoqiu_huang_Add"}, {}},
        {"qev_effect/qev_maoqiu_hong/qev_maoqiu_hong.ExportJson", "qev_maoqiu_hong",
         {"qev_maoqiu_hong_Static", "qev_maoqiu_hong_Hit", "qev_maoqiu_hong_Remove", "qev_maoqiu_hong_Add", "qev_maoqiu_hong_Add02"}, {}},
        {"qev_effect/qev_fireball/qev_fireball.ExportJson", "qev_fireball", {"qev_fireball_Round", "qev_fireball_Static", "qev_fireball_Moving", "qev_fireball_Remove"}, {}},
        {"qev_effect/qev_zhadan/qev_zhadan.ExportJson", "qev_zhadan", {"qev_zhadan_Round", "qev_zhadan_Static", "qev_zhadan_Moving", "qev_zhadan_Remove"}, {}},
        {"qev_effect/qev_caiqiu/qev_caiqiu.ExportJson", "qev_caiqiu", {"qev_caiqiu_Round", "qev_caiqiu_Static", "qev_caiqiu_Moving", "qev_caiqiu_Remove"}, {}},
        {"qev_effect/qev_tube/qev_tube.ExportJson", "qev_tube", {"qev_tube_emit"}, {}},
        {"qev_effect/qev_shandianEnd/qev_shandianEnd.ExportJson", "qev_shandianEnd", {"qev_shandianEnd_Add"}, {}},
        {"qev_effect/qev_glowEnd/qev_glowEnd.ExportJson", "qev_glowEnd", {"qev_glowEnd_run"}, {}},
        {"qev_effect/qev_lightball/qev_lightball.ExportJson", "lightball", {"lightball"}, {}},
        {"qev_effect/qev_coin/qev_coin.ExportJson", "qev_coin", {"qev_coin_add"}, {}},
        {"qev_effect/qev_GoalStar/qev_GoalStar.ExportJson", "qev_GoalStar", {"qev_goalStar_add", "qev_goalStar_fly", "qev_goalStar_get"}, {{"qev_goalStar_add", "to_fly"}}},
        {"qev_effect/qev_win_star/qev_win_star.ExportJson", "qev_win_star", {"qev_win_star_Light"}, {}},
        {"qev_effect/qev_libaohe1/qev_libaohe1.ExportJson", "qev_libaohe1", {"qev_libaohe_Static", "qev_libaohe_Lizi", "qev_libaohe_Shuaxin"}, {{"qev_libaohe_Lizi", "end"}}},
        {"UI/UI/Guid/tutorialFinger/qev_tutorialFinger.ExportJson", "qev_tutorialFinger", {"qev_tutorialFinger_add"}, {}},
        {"qev_bubble/qev_yunduo/qev_yunduo.ExportJson", "qev_yunduo", {"qev_yunduo_Static", "qev_yunduo_Remove"}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.armature);
        const ArmatureInfo* a = findArmature(c.armature, c.file);
        // The pointer is used just below, so a missing armature ends the whole test here, while a
        // missing movement or event is reported and the loop goes on.
        ASSERT_NE(a, nullptr) << "not defined in " << c.file;
        for (const auto& m : c.movements) EXPECT_TRUE(a->movements.count(m)) << m;
        for (const auto& e : c.events) EXPECT_TRUE(a->events.count(e)) << e.first << " raises no " << e.second;
    }
}
