#pragma once
#include <vector>

#include "engine/base/Ref.h"
#include "engine/scene/Layer.h"

namespace engine {

class TableViewCell;
class TableViewDataSource;
class TableViewDelegate;
class Touch;

/// A vertical scrolling list. Its rectangle is (position, view size) in the parent (like any
/// Layer it ignores its anchor); rows are laid out in a container node whose position is the
/// content offset. With the content taller than the view the offset's y runs from
/// minContainerOffset().y = viewHeight - contentHeight (first row at the top with TopDown) to
/// maxContainerOffset().y = 0 (last row at the bottom). Only the rows in view exist as cells.
///
/// Touches: registered at its touch priority (default 0) WITHOUT swallowing, so menus inside the
/// cells still get the touch. A drag moves the content with the finger (half as far past the
/// ends); on release it keeps the finger's speed and decelerates (×0.95 per 1/60 s, stopping
/// below 1 unit per frame), and whatever lies past an end springs back in 0.15 s. Drawing is
/// clipped to the view rectangle. setContentOffset does not clamp: an offset past an end stays
/// until the next drag.
class TableView : public Layer {
public:
    enum class FillOrder { TopDown, BottomUp };

    static TableView* create(TableViewDataSource* dataSource, const Size& viewSize);
    bool initWithViewSize(TableViewDataSource* dataSource, const Size& viewSize);
    const char* typeName() const override { return "TableView"; }

    void setDataSource(TableViewDataSource* dataSource) { m_dataSource = dataSource; }
    TableViewDataSource* getDataSource() const { return m_dataSource; }
    void setDelegate(TableViewDelegate* delegate) { m_delegate = delegate; }
    TableViewDelegate* getDelegate() const { return m_delegate; }
    /// TopDown puts row 0 at the top (the default); BottomUp at the bottom.
    void setVerticalFillOrder(FillOrder order);
    FillOrder getVerticalFillOrder() const { return m_fillOrder; }

    /// Asks the data source again for the row count and sizes and rebuilds the visible cells.
    /// The first load puts the offset at minContainerOffset (top of the list); later loads keep
    /// it, brought back into [min, max].
    void reloadData();
    /// Rebuilds one visible row.
    void updateCellAtIndex(int idx);
    /// The visible cell of row `idx`, or nullptr.
    TableViewCell* cellAtIndex(int idx) const;
    /// A cell that left the view, for reuse (autoreleased), or nullptr.
    TableViewCell* dequeueCell();
    int getNumberOfCells() const { return static_cast<int>(m_rowTops.empty() ? 0 : m_rowTops.size() - 1); }

    void setViewSize(const Size& size);
    const Size& getViewSize() const { return m_viewSize; }
    /// Height of all rows together.
    float getContentHeight() const { return m_contentHeight; }
    Node* getContainer() const { return m_container; }

    /// The container's position relative to the view's bottom-left corner. Animated: moves there
    /// in 0.15 s (sine ease-out); otherwise at once.
    void setContentOffset(const Vec2& offset, bool animated = false);
    Vec2 getContentOffset() const;
    /// Moves to `offset` over `seconds`.
    void setContentOffsetInDuration(const Vec2& offset, float seconds);
    Vec2 minContainerOffset() const;
    Vec2 maxContainerOffset() const;
    /// True while the finger drags, the content decelerates or an animated move runs.
    bool isScrolling() const { return m_dragging || m_decelerating || m_animating; }
    bool isDragging() const { return m_dragging; }
    void setBounceable(bool on) { m_bounceable = on; }
    bool isBounceable() const { return m_bounceable; }
    void setClippingToBounds(bool on) { m_clipping = on; }
    bool isClippingToBounds() const { return m_clipping; }

    void setTouchPriority(int priority);
    /// Rows kept as cells beyond each end of the view (0 by default). Cells whose pictures reach
    /// past their own row, like the level map's buttons, need 1 so they do not pop in.
    void setOverscanRows(int rows);
    int getOverscanRows() const { return m_overscanRows; }
    int getTouchPriority() const { return m_touchPriority; }

    bool onTouchBegan(Touch* touch) override;
    void onTouchMoved(Touch* touch) override;
    void onTouchEnded(Touch* touch) override;
    void onTouchCancelled(Touch* touch) override;
    void update(float dt) override;
    void onEnter() override;
    void onExit() override;
    void visit(Renderer& renderer, const AffineTransform& parentTransform, uint8_t parentOpacity,
               const Color3B& parentColor) override;
    void describe(std::string& jsonMembers) const override;

protected:
    TableView() = default;
    ~TableView() override;

    /// Offset clamped into [min, max] (content shorter than the view stays at the top).
    Vec2 clampedOffset(const Vec2& offset) const;
    void applyOffset(const Vec2& offset);
    void refreshVisibleCells();
    /// Bottom of row `idx` in container space.
    float rowBottom(int idx) const;
    int rowAtContainerY(float y) const;
    void startRelocate();
    bool isShownOnStage() const;
    TableViewCell* cellAtWorldPoint(const Vec2& world) const;

    TableViewDataSource* m_dataSource = nullptr; // not owned
    TableViewDelegate* m_delegate = nullptr;     // not owned
    Node* m_container = nullptr;                 // child
    Size m_viewSize;
    FillOrder m_fillOrder = FillOrder::TopDown;
    /// m_rowTops[i] = sum of the heights of rows 0..i-1 (size = rows + 1).
    std::vector<float> m_rowTops;
    float m_contentHeight = 0.f;
    std::vector<TableViewCell*> m_cellsUsed; // children of the container
    std::vector<RefPtr<TableViewCell>> m_cellsFree;
    bool m_loadedOnce = false;
    int m_overscanRows = 0;
    bool m_bounceable = true;
    bool m_clipping = true;

    // touch and motion state
    bool m_dragging = false;
    bool m_touchMoved = false;
    Vec2 m_touchPoint;
    Vec2 m_scrollDistance;
    bool m_decelerating = false;
    bool m_animating = false;
    Vec2 m_animFrom, m_animTo;
    float m_animTime = 0.f, m_animDuration = 0.f;
    TableViewCell* m_touchedCell = nullptr; // weak, valid during one touch
};

} // namespace engine
