// The economy's dialogs: the skill purchase dialog, the free-coins dialog and the coin reward,
// and the level start dialog that sends the player to buy.
#include "UiTestSupport.h"

#include "app/SoleScene.h"
#include "data/UiConfigDec.h"
#include "engine/armature/Armature.h"
#include "engine/base/Ref.h"
#include "engine/events/NotificationCenter.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/text/Label.h"
#include "engine/text/LabelAtlas.h"
#include "engine/ui/TextAtlas.h"
#include "engine/ui/Widget.h"
#include "platform/OpJni.h"
#include "progress/GlobalData.h"
#include "progress/UserData.h"
#include "ui/GoGameLayer.h"
#include "ui/InteractiveReward.h"
#include "ui/QuorbelBuyLayer.h"
#include "ui/QuorbelChoose.h"
#include "ui/QuorbelGoldsLayer.h"

using namespace engine;

namespace ui_test {
namespace {

// Shared setup for the shop tests: a test puts the balance and stock in place, opens the dialog
// over an empty scene, drives it with taps and passing time, then reads coins, stock and
// notifications back.
class Shop : public UiTest {
protected:
    QuorbelBuyLayer* openShop(int skill) {
        // create() takes no argument: the skill to sell travels through GlobalData, so it is set
        // before the layer is made.
        GlobalData::sharedGlobalData()->setBuySkillType(skill);
        Scene* scene = runEmptyScene();
        QuorbelBuyLayer* shop = QuorbelBuyLayer::create();
        scene->addChild(shop, 20);
        runSeconds(0.5f); // "Add" ends: the buttons take touches
        return shop;
    }
    static int stock(int skill) { return GlobalData::sharedGlobalData()->GetXXSkillNum(skill); }
};

TEST_F(Shop, APurchaseWithoutEnoughCoinsChangesNothing) {
    // Tiers count from 0 in the configuration and from 1 in buyTier, so param[2] here is the tier
    // that buyTier(3) sells and btn_buy_9 stands for.
    const SKILLIT& tier9 = UiConfigDec::getInstance()->skillitems.at(0).param[2];
    // One coin short is the closest balance that must still be refused.
    setCoins(tier9.goldnumber - 1);
    GlobalData::sharedGlobalData()->SetXXSkillNum(0, 0);
    QuorbelBuyLayer* shop = openShop(0);
    PostCounter posts({"buy_xn_nnn_msg"});
    Widget* buy9 = widget(shop->getRoot(), "btn_buy_9");
    EXPECT_FALSE(buy9->isEnabled());
    // A direct call goes round the disabled button, so buyTier has to refuse by its own check and
    // report it with false.
    EXPECT_FALSE(shop->buyTier(3));
    tap(buy9);
    runSeconds(0.5f);
    EXPECT_EQ(coins(), tier9.goldnumber - 1);
    EXPECT_EQ(stock(0), 0);
    // A refused purchase leaves the dialog attached and posts nothing, unlike a successful one,
    // which closes it and posts once.
    EXPECT_EQ(shop->getParent(), running());
    EXPECT_EQ(posts.total(), 0);
}

TEST_F(Shop, TheCoinCountStaysBetweenThePillsCoinAndPlusHoweverBig) {
    // The pill leaves 76 points between its coin (x 8..56) and its plus (x 146..190); the count is
    // centred at x 106. Small counts keep their full size, big ones shrink about that centre.
    struct Case {
        int coins;
        // 999 is the widest count here that keeps its full size and 1000 the first that shrinks.
        // The last value is the largest 32-bit int, ten digits long.
        bool shrunk;
    } cases[] = {{0, false}, {200, false}, {999, false}, {1000, true}, {1234567, true}, {2147483647, true}};
    for (const Case& c : cases) {
        // The balance is set before the shop opens, so each round starts from a pill filled with
        // its own count.
        setCoins(c.coins);
        QuorbelBuyLayer* shop = openShop(0);
        Widget* pill = widget(shop->getRoot(), "btn_coins");
        auto* count = dynamic_cast<TextAtlas*>(widget(shop->getRoot(), "AtlasLabel_coins"));
        ASSERT_NE(count, nullptr);
        EXPECT_EQ(count->getString(), std::to_string(c.coins));
        const LabelAtlas* glyphs = count->getLabel();
        const Rect box = glyphs->getBoundingBox(); // in the count widget's space
        // Takes an x from the count widget's space through world space into the pill's space, so
        // the limits below can be written in the pill's own points whatever lies between the two
        // widgets. The y is just the middle of the glyph box; the checks use x alone.
        auto inPill = [&](float x) {
            return pill->convertToNodeSpace(count->convertToWorldSpace(Vec2(x, box.getMidY())));
        };
        const Vec2 left = inPill(box.getMinX());
        const Vec2 right = inPill(box.getMaxX());
        // Half a point of tolerance absorbs rounding: a left edge at 55.5 still passes, and so
        // does a right edge at 146.5.
        EXPECT_GE(left.x, 56.f - 0.5f) << c.coins << " coins run into the coin";
        EXPECT_LE(right.x, 146.f + 0.5f) << c.coins << " coins run into the plus";
        // Checks the middle of the two edges, since a count shrunk towards one side could stay
        // within both limits and still sit off centre.
        EXPECT_NEAR((left.x + right.x) / 2.f, 106.f, 1.f) << c.coins;
        EXPECT_EQ(glyphs->getScale() < 1.f, c.shrunk) << c.coins;
        shop->removeFromParent();
    }
}

TEST_F(Shop, APurchaseSetsTheTierQuantityAndChargesItsCoinPriceWhateverThePriceShown) {
    // A non-const reference: the three lines below change the live configuration, and must do so
    // before the shop opens on it.
    SKILLIT& tier = UiConfigDec::getInstance()->skillitems.at(1).param[2];
    tier.goldstr = "999"; // shown
    tier.goldnumber = 50; // charged
    tier.beishunumber = 9;
    setCoins(1000);
    // Starting from 2 tells setting from adding: setting the tier's quantity gives 9, adding it
    // would give 11.
    GlobalData::sharedGlobalData()->SetXXSkillNum(1, 2);
    RefPtr<QuorbelBuyLayer> shop(openShop(1)); // looked at after it has closed
    PostCounter posts({"buy_xn_nnn_msg"});
    Widget* buy9 = widget(shop->getRoot(), "btn_buy_9");
    tap(buy9);
    tap(buy9); // while it closes
    runSeconds(0.5f);
    // 1000 - 50 = 950. Charging the shown price would leave 1, and charging for both taps would
    // leave 900.
    EXPECT_EQ(coins(), 950);
    EXPECT_EQ(stock(1), 9) << "the stock becomes the tier's quantity";
    EXPECT_EQ(posts.count("buy_xn_nnn_msg"), 1);
    EXPECT_EQ(shop->getParent(), nullptr);
}

TEST_F(Shop, ClosingPostsTheClosingMessageOnceEvenWithASecondTap) {
    RefPtr<QuorbelBuyLayer> shop(openShop(2)); // looked at after it has closed
    PostCounter posts({"buy_xn_nnn_msg"});
    Widget* close = widget(shop->getRoot(), "item_btn_close");
    tap(close);
    tap(close);
    runSeconds(0.5f);
    // The same message follows a purchase and a plain close, so it tells that the shop is going,
    // not that something was bought.
    EXPECT_EQ(posts.count("buy_xn_nnn_msg"), 1);
    EXPECT_EQ(shop->getParent(), nullptr);
}

TEST_F(Shop, TheFreeCoinsButtonHidesTheShopUntilTheFreeCoinsDialogCloses) {
    QuorbelBuyLayer* shop = openShop(0);
    PostCounter posts({"create_shop_layer", "free_coins_close_msg", "shop_close_msg", "buy_xn_nnn_msg"});
    // The coin pill doubles as the free-coins button. Its tap posts create_shop_layer, and the
    // shop answers by hiding itself and opening the offer.
    tap(widget(shop->getRoot(), "btn_coins"));
    runSeconds(0.5f);
    EXPECT_EQ(posts.count("create_shop_layer"), 1);
    EXPECT_FALSE(shop->isShown());
    RefPtr<InteractiveReward> offer; // looked at after it has closed
    // The offer is a child of the shop, not of the scene, so the shop has to stay attached while
    // it is hidden.
    for (Node* child : shop->getChildren())
        if (auto* o = dynamic_cast<InteractiveReward*>(child)) offer = o;
    ASSERT_TRUE(offer);
    EXPECT_EQ(offer->getLocalZOrder(), 10000);

    Widget* close = widget(offer->getRoot(), "btn_close");
    tap(close);
    tap(close); // during "Remove": nothing more
    runSeconds(0.6f);
    // One close posts two messages, each of them once although the button was tapped twice.
    EXPECT_EQ(posts.count("free_coins_close_msg"), 1);
    EXPECT_EQ(posts.count("shop_close_msg"), 1);
    EXPECT_EQ(offer->getParent(), nullptr);
    EXPECT_TRUE(shop->isShown());
    EXPECT_EQ(posts.count("buy_xn_nnn_msg"), 0) << "the shop itself is still open";
}

TEST_F(Shop, ACoinPackShowsTheHiddenShopAgain) {
    QuorbelBuyLayer* shop = openShop(0);
    // Posts the message directly instead of tapping the pill: the shop reacts to the notification,
    // whoever sends it.
    NotificationCenter::getInstance()->postNotification("create_shop_layer");
    runSeconds(0.5f);
    EXPECT_FALSE(shop->isShown());
    // The balance is raised before the pack's message goes out, so it is already in place when the
    // shop comes back and its buy button is looked at.
    setCoins(5000);
    NotificationCenter::getInstance()->postNotification("shop_4999_msg");
    runSeconds(0.5f);
    EXPECT_TRUE(shop->isShown());
    EXPECT_TRUE(widget(shop->getRoot(), "btn_buy_9")->isEnabled());
}

TEST_F(Shop, TheFreeCoinsVideoButtonFollowsTheHost) {
    for (bool ready : {false, true}) {
        m_host->videoReady = ready;
        Scene* scene = runEmptyScene();
        InteractiveReward* offer = InteractiveReward::create();
        scene->addChild(offer, 35);
        runSeconds(0.5f);
        EXPECT_EQ(widget(offer->getRoot(), "btn_free")->isEnabled(), ready);
        // Tapped in both rounds, because a disabled button must also keep the request from
        // reaching the host.
        tap(widget(offer->getRoot(), "btn_free"));
        // The round without a video comes first on purpose: the host's counter is not reset in
        // between, so it reads 0 and then 1.
        EXPECT_EQ(m_host->videosPlayed, ready ? 1 : 0);
    }
}

TEST_F(Shop, WithoutAStoreTheFreeCoinsDialogSaysCoinPacksCannotBeBoughtHere) {
    for (bool store : {false, true}) {
        m_host->store = store;
        Scene* scene = runEmptyScene();
        InteractiveReward* offer = InteractiveReward::create();
        scene->addChild(offer, 35);
        runSeconds(0.5f);
        Widget* line = widget(offer->getRoot(), "offer_store");
        // The line is the opposite of the host's store flag: shown without a store, hidden with
        // one.
        EXPECT_EQ(line->isVisible(), !store);
    }
}

TEST_F(Shop, AVideoRewardOnTheLevelMapIsCreditedOnceWithBothAnimations) {
    setCoins(100);
    // With argument 1 the menu scene comes up with its map layer, which the reward needs; the
    // assertion below stops the test if the map is not there.
    Director::getInstance()->runWithScene(SoleScene::scene(1));
    runSeconds(1.f);
    auto* menu = static_cast<SoleScene*>(running()->getChildByTag(SoleScene::TAG));
    GoGameLayer* map = menu->getMapLayer();
    ASSERT_NE(map, nullptr);
    // Counted before the reward exists, so the coin animation shows up as exactly one child more.
    const size_t mapChildren = map->getChildrenCount();

    // The amount is handed over in this static, not as an argument, so it is set before the layer
    // is created.
    OpJni::_coinsReward = 50;
    RefPtr<QuorbelGoldsLayer> reward(QuorbelGoldsLayer::create()); // looked at after it has left
    running()->addChild(reward.get(), QuorbelGoldsLayer::Z_ORDER);
    // The two steps straddle the half second: at 0.4 s the balance is still 100, at 0.6 s it is
    // 100 + 50 = 150.
    runSeconds(0.4f);
    EXPECT_EQ(coins(), 100) << "credited half a second in";
    runSeconds(0.2f);
    EXPECT_EQ(coins(), 150);
    EXPECT_EQ(reward->getCredited(), 50);
    EXPECT_EQ(map->getChildrenCount(), mapChildren + 1) << "the map's coin animation";
    bool panelAmount = false;
    // The amount label sits inside one of the reward's children, so the search goes two levels
    // down.
    for (Node* child : reward->getChildren())
        for (Node* inner : child->getChildren())
            if (auto* label = dynamic_cast<Label*>(inner)) panelAmount = label->getString() == "+50";
    EXPECT_TRUE(panelAmount);
    // 0.4 + 0.2 + 4.5 = 5.1 s in all, past the end of the layer's life. The balance is read again
    // because a second credit would make it 200.
    runSeconds(4.5f);
    EXPECT_EQ(coins(), 150);
    EXPECT_EQ(reward->getParent(), nullptr) << "gone after 4.5 s";
}

TEST_F(Shop, AVideoRewardInAnyOtherSceneCreditsNothing) {
    setCoins(100);
    Scene* scene = runEmptyScene();
    OpJni::_coinsReward = 50;
    scene->addChild(QuorbelGoldsLayer::create(), QuorbelGoldsLayer::Z_ORDER);
    // Long enough for the credit, which on the map comes half a second in. The amount is the same
    // as there, so the scene alone makes the difference.
    runSeconds(1.f);
    EXPECT_EQ(coins(), 100);
}

TEST_F(Shop, TheDesktopHostsVideoRewardReachesTheFreeCoinsDialogOnTheMap) {
    OpJni::setHost(nullptr); // the real desktop host: an overlay, then the reward callback
    // The stub is no longer the host, so the fixture's pointer to it is cleared as well.
    m_host = nullptr;
    setCoins(100);
    Director::getInstance()->runWithScene(SoleScene::scene(1));
    runSeconds(1.f);
    auto* menu = static_cast<SoleScene*>(running()->getChildByTag(SoleScene::TAG));
    ASSERT_NE(menu->getMapLayer(), nullptr);
    tap(widget(menu->getMapLayer()->getTopBar(), "btn_FreeCoins"));
    runSeconds(0.5f);
    InteractiveReward* offer = menu->getVideoOfferLayer();
    ASSERT_NE(offer, nullptr);
    tap(widget(offer->getRoot(), "btn_free"));
    // The reward must wait for the end of the video: 1 s after the tap the balance is still 100,
    // at 3 s it is 150.
    runSeconds(1.f);
    EXPECT_EQ(coins(), 100) << "the video is still playing";
    runSeconds(2.f);
    EXPECT_EQ(coins(), 150) << "watched: 50 coins once";
    // Five more seconds would bring out a late second credit as 200.
    runSeconds(5.f);
    EXPECT_EQ(coins(), 150);
    tap(widget(offer->getRoot(), "btn_close"));
    runSeconds(0.6f);
    // The menu must drop its pointer to the offer once the offer has closed.
    EXPECT_EQ(menu->getVideoOfferLayer(), nullptr);
}

// Shared setup for the level start dialog, opened through the map as in the game because the map
// adds, holds and removes it.
class LevelStart : public UiTest {
protected:
    // Hands back both layers: the dialog as the result and the map through the reference, since a
    // test may need the map after the dialog has gone. The scene owns the map; the caller gets a
    // plain pointer.
    QuorbelChoose* open(GoGameLayer*& map) {
        Scene* scene = runEmptyScene();
        map = GoGameLayer::create();
        scene->addChild(map);
        map->addSelectedLayer();
        runSeconds(0.5f);
        return map->getSelectedLayer();
    }
    static int stock(int skill) { return GlobalData::sharedGlobalData()->GetXXSkillNum(skill); }
    // Which skill sits in which slot comes from the configuration, so the tests ask skillOf, whose
    // slots count from 1, instead of fixing skill numbers.
    const SKILLSHOW& shown() const { return UiConfigDec::getInstance()->selectedskill; }
};

TEST_F(LevelStart, ASkillWithoutStockShowsItsBuyButtonAndItsPictureOpensTheShop) {
    GlobalData* g = GlobalData::sharedGlobalData();
    // Slot 1 is empty and slot 2 holds 4, so a single dialog shows both states. The stock is set
    // before the dialog opens.
    g->SetXXSkillNum(shown().skillOf(1), 0);
    g->SetXXSkillNum(shown().skillOf(2), 4);
    GoGameLayer* map = nullptr;
    QuorbelChoose* dialog = open(map);
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(widget(dialog->getRoot(), "skill1_bt")->isVisible());
    EXPECT_FALSE(widget(dialog->getRoot(), "skill1_data")->isVisible());
    EXPECT_FALSE(widget(dialog->getRoot(), "skill1_bt_pannel")->isVisible());
    EXPECT_FALSE(widget(dialog->getRoot(), "skill2_bt")->isVisible());
    EXPECT_TRUE(widget(dialog->getRoot(), "skill2_data")->isVisible());

    PostCounter posts({"selected_addskill_msg"});
    // With no stock, a tap on the picture leads to the shop instead of selecting the skill.
    tap(widget(dialog->getRoot(), "selected_skill1_pic"));
    EXPECT_EQ(posts.count("selected_addskill_msg"), 1);
    // The shop learns its skill from this value, the same one openShop sets by hand.
    EXPECT_EQ(g->getBuySkillType(), shown().skillOf(1));
    EXPECT_EQ(map->getSelectedLayer(), nullptr) << "the dialog made way for the shop";
    bool shop = false;
    // The shop is looked for on the map, where it takes the dialog's place; the "or" keeps an
    // earlier hit while the remaining children are visited.
    for (Node* child : map->getChildren()) shop = shop || dynamic_cast<QuorbelBuyLayer*>(child);
    EXPECT_TRUE(shop);
}

TEST_F(LevelStart, SelectingTwiceDeselectsAndPlayingTakesOneOfEachSelected) {
    GlobalData* g = GlobalData::sharedGlobalData();
    // Three different outcomes on play: slot 1 goes from 2 to 1, slot 2 uses up its last one, and
    // slot 3, deselected again, keeps its 5.
    g->SetXXSkillNum(shown().skillOf(1), 2);
    g->SetXXSkillNum(shown().skillOf(2), 1);
    g->SetXXSkillNum(shown().skillOf(3), 5);
    GoGameLayer* map = nullptr;
    QuorbelChoose* dialog = open(map);
    ASSERT_NE(dialog, nullptr);
    // Playing removes the dialog, and its parent is still read afterwards, so the test holds a
    // reference.
    RefPtr<QuorbelChoose> keep(dialog);
    tap(widget(dialog->getRoot(), "selected_skill1_pic"));
    tap(widget(dialog->getRoot(), "selected_skill2_pic"));
    tap(widget(dialog->getRoot(), "selected_skill3_pic"));
    tap(widget(dialog->getRoot(), "selected_skill3_pic"));
    // isSkillSelected counts slots from 0, while skillOf and the widget names count from 1: slot 0
    // here is skill1 there.
    EXPECT_TRUE(dialog->isSkillSelected(0));
    EXPECT_TRUE(dialog->isSkillSelected(1));
    EXPECT_FALSE(dialog->isSkillSelected(2));
    EXPECT_TRUE(widget(dialog->getRoot(), "skill1_selected")->isVisible());
    EXPECT_FALSE(widget(dialog->getRoot(), "skill3_selected")->isVisible());

    m_host->loadingSeconds = 2.f; // held as on a phone: the level does not take the boosters yet
    PostCounter posts({"selected_play_msg"});
    tap(widget(dialog->getRoot(), "level_start_bt"));
    runSeconds(0.5f);
    EXPECT_EQ(stock(shown().skillOf(1)), 1);
    EXPECT_EQ(stock(shown().skillOf(2)), 0);
    EXPECT_EQ(stock(shown().skillOf(3)), 5);
    // The picks reach the level through GlobalData in slot order: first and second taken, third
    // not.
    EXPECT_EQ(g->getSlectedUiSkill(), (GlobalData::BoosterPicks{true, true, false}));
    EXPECT_EQ(posts.count("selected_play_msg"), 1);
    EXPECT_EQ(dialog->getParent(), nullptr);
}

TEST_F(LevelStart, TheLevelsStarsShowAsEarned) {
    UserData* user = UserData::sharedUserData();
    user->currentLevel = 3;
    for (int stars = 0; stars <= 3; ++stars) {
        // Stored before the dialog opens, and for the level made current above, since the dialog
        // is told neither. With 2 stars, stars 1 and 2 are visible and star 3 is hidden.
        user->SetLevelStarNum(3, stars);
        GoGameLayer* map = nullptr;
        QuorbelChoose* dialog = open(map);
        ASSERT_NE(dialog, nullptr);
        for (int k = 1; k <= 3; ++k)
            EXPECT_EQ(widget(dialog->getRoot(), "level_start_star" + std::to_string(k) + "_2")->isVisible(), stars >= k)
                << stars << " stars, star " << k;
    }
}

} // namespace
} // namespace ui_test
