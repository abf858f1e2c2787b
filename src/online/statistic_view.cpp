#include "online/statistic_view.h"

#include <string>

#include "engine/core/node.h"
#include "model/city.h"

namespace VelModel {

namespace {

void Show(const engine::Ref<engine::TextView>& field, int value) {
  if (field) field->SetText(value > 0 ? std::to_string(value) : "-");
}

}  // namespace

void VelStatisticView::SetStatistic(const VelStatisticData& data) {
  // The city's name as the table cards write it, spaced: "Las Vegas", not "LasVegas".
  if (TitleField) TitleField->SetText(VelCitySpokenName(data.CityName) + " Statistics");
  Show(HandsPlayedField, data.HandsPlayed);
  Show(BiggestWinField, data.BiggestWin);
  Show(WinningStreakField, data.WinningStreak);
  Show(TotalChipsWonField, data.TotalChipsWon);
}

bool VelStatisticView::IsActive() const {
  return GetNode().ActiveFlag();
}

void VelStatisticView::SetIsActive(bool active) {
  GetNode().SetActive(active);
}

}  // namespace VelModel
