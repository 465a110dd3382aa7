// The grid list of the screens: rows (or columns) of equal cells, each holding `celllen` clones of
// one template widget, built only near the view through the host's recycling table. An updater
// draws one entry into one clone; a clone's entry index (from 1) is its field "tag".
#pragma once
#include "host/ImageView.h"
#include "host/TableView.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

class UITableView;
using UITableViewPtr = std::shared_ptr<UITableView>;

struct UITableViewParams {
    using Updater = std::function<void(host::Widget& clone)>;
    int direction = 1; // 0 horizontal (columns from the left), 1 vertical (rows from the top)
    int64_t listlen = 0;
    int64_t celllen = 1;
    float listspace = 0;
    float cellspace = 0;
    bool slider = false;
    std::string sliderImg = "img_slider";
    Updater updateCellFunc;
};

class UITableView : public host::Widget {
public:
    using Params = UITableViewParams;
    using Updater = Params::Updater;
    using CellTouched = std::function<void(host::TableView& table, host::TableViewCell& cell)>;
    // User field of a clone: its 1-based entry index.
    static constexpr const char* kEntryKey = "tag";
    static constexpr int kUpdateTag = 0x7ab1;
    static int64_t entryIndexOf(const host::Node& clone);

    static UITableViewPtr create(const Params& params);
    explicit UITableView(const Params& params);
    const char* typeName() const override { return "UITableView"; }

    UITableView& setModel(const host::WidgetPtr& model);
    // Nothing unless total is a number and func a function.
    UITableView& reloadData(double total, Updater func, std::optional<float> offsetX = std::nullopt,
                            std::optional<bool> anim = std::nullopt);
    UITableView& removeAllData();
    // Redraws the built cells when the data differs from what was bound before.
    void bindData(const nlohmann::json& data);
    void updateCellInView();
    // The clone showing that entry, or null when out of range or not built.
    host::WidgetPtr getModelByIndex(int64_t index) const;
    UITableView& autoMoveToIndex(int64_t index);
    // As autoMoveToIndex, also where the scroll index names that row already: a vertical table's
    // scroll index stays 1 wherever the player scrolled it.
    UITableView& moveToIndex(int64_t index);
    UITableView& moveToPreItem();
    UITableView& moveToNextItem();
    int64_t getCurIndex() const { return m_scrollIndex; }
    void onTableCellTouched(CellTouched callback);
    void addBorderEventListener(std::function<void(double progress)> callback);
    UITableView& setSliderVisible(bool visible);
    UITableView& setSliderOffset(host::Vec2 offset);
    // True: new cells appear in place; false arms the entry animation.
    UITableView& setAnimateEnabled(bool inPlace);

    host::Size getViewSize() const { return m_table->getViewSize(); }
    UITableView& setViewSize(host::Size size);
    UITableView& setViewSize(float width, float height) { return setViewSize(host::Size{width, height}); }
    void setContentSize(host::Size size) override;
    void setContentSize(float width, float height) { setContentSize(host::Size{width, height}); }
    UITableView& setTouchEnabled(bool enabled);
    UITableView& setBounceEnabled(bool enabled);
    UITableView& setClippingToBounds(bool enabled);
    UITableView& setContentOffset(host::Vec2 offset, bool animated = false);
    UITableView& setContentOffsetInDuration(host::Vec2 offset, float seconds);
    const host::LayoutPtr& getContainer() const { return m_table->getContainer(); }
    host::TableViewCellPtr cellAtIndex(size_t idx) const { return m_table->cellAtIndex(idx); }
    UITableView& insertCellAtIndex(size_t idx);
    UITableView& removeCellAtIndex(size_t idx);
    UITableView& updateCellAtIndex(size_t idx);

    const host::TableViewPtr& getTableView() const { return m_table; }
    int64_t getTotalLength() const { return m_totalLength; }
    int64_t getListLen() const { return m_listlen; }
    int64_t getCellLen() const { return m_celllen; }
    host::Size getCellSize() const { return m_cellSize; }
    // The size the host is given for a row or column.
    host::Size cellSizeForIndex(size_t idx) const;
    // Centre of clone `slot` (from 1) in its container.
    host::Vec2 clonePosition(int64_t slot) const;
    const host::ImageViewPtr& getSliderThumb() const { return m_thumb; }
    const host::ImageViewPtr& getSliderTrack() const { return m_track; }
    bool isSliderShownPhase() const { return m_hideCounter >= 0; }

    void onExit() override;

private:
    void installDataSource();
    host::TableViewCellPtr cellFor(size_t row);
    void fillClone(host::Widget& clone, int64_t entry);
    void onScrolled();
    void applySliderVisibility();
    bool vertical() const { return m_direction == 1; }
    float cellLength() const { return vertical() ? m_cellSize.height : m_cellSize.width; }
    UITableView& moveByCells(float cells);

    host::TableViewPtr m_table;
    int m_direction = 1;
    int64_t m_listlen = 0, m_celllen = 1, m_totalLength = 0;
    float m_listspace = 0, m_cellspace = 0;
    Updater m_updater;
    host::WidgetPtr m_model;
    host::Size m_recordedView{200, 200};
    host::Size m_cellSize{200, 20};
    bool m_inPlace = true;
    int64_t m_scrollIndex = 1;
    std::function<void(double)> m_border;
    CellTouched m_cellTouched;
    nlohmann::json m_data = nlohmann::json::object();
    host::ImageViewPtr m_track, m_thumb;
    bool m_sliderEnabled = false;
    int m_hideCounter = -1;
};
