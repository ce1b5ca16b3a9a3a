#pragma once
// The text components of the team screens: the dashboard, the lists of teams and members, the
// introduction, the profile's team block, creating a team, a team's information, the search and the
// logo sets.

#include "shell/localization_member.h"

namespace tess::scene {
class ComponentRegistry;
}

namespace tess::teams {

using shell::LocalizationMember;
using shell::TextRef;

// The congratulation after joining a team.
class Localization_CongratsJoining : public LocalizationMember {
 public:
  Localization_CongratsJoining() : LocalizationMember(Writes::OnStartAndLanguageChange) {}
  TextRef _title, _description, _tip1, _tip2, _tip3, _goToDashboard;
  void Translate() override;
};

// A team in the search results.
class Localization_TeamItem : public LocalizationMember {
 public:
  Localization_TeamItem() : LocalizationMember(Writes::OnStartAndLanguageChange) {}
  TextRef _levelText, _rateText, _joinText, _waitingText, _acceptText;
  void Translate() override;
};

// A member in a team's list.
class Localization_TeamMemberItem : public LocalizationMember {
 public:
  Localization_TeamMemberItem() : LocalizationMember(Writes::OnStartAndLanguageChange) {}
  TextRef _pastBattleText, _leaderText, _memberText;
  void Translate() override;
};

// The teams' introduction and unlock notice.
class Localization_IntroTeam : public LocalizationMember {
 public:
  Localization_IntroTeam() : LocalizationMember(Writes::OnStartAndLanguageChange) {}
  TextRef _firstMessage, _secondMessage, _thirdMessage, _continueText, _unlockTitle, _unlockDescription, _closeText;
  void Translate() override;
};

// The team block of the profile panel.
class Localization_UserInfoTeam : public LocalizationMember {
 public:
  Localization_UserInfoTeam() : LocalizationMember(Writes::OnStartAndLanguageChange) {}
  TextRef _notInTeamTitle, _notInTeamDescription, _gainedStarsTitle, _gamesTitle, _finishedBattlesTitle, _inviteText,
      _joinText, _kickText, _playerUnavailableTitle;
  void Translate() override;
};

// The steps of creating a team.
// The win-rate field is described for the whole range, 0 to 100.
class Localization_TeamCreation : public LocalizationMember {
 public:
  Localization_TeamCreation() : LocalizationMember(Writes::OnStartAndLanguageChange) {}
  TextRef _title, _description, _priceTitle, _priceText, _createText, _chooseNameTitle, _chooseNameDescription,
      _enterNamePlaceholder, _mainSet, _enterLevelPlaceholder, _enterWinRatePlaceholder, _conditionsTitle,
      _conditionsDescription, _minLevelTitle, _minLevelDescription, _winRateTitle, _rulesAndTipsTitle,
      _rulesAndTipsDescription, _rulesTipsText, _logoTitle, _logoDescription, _price, _buyNow, _congratsTitle,
      _congratsDescription, _tip1, _tip2, _tip3, _tip4, _nextText, _confirmText, _cancelText, _discardTitle,
      _discardDescription, _discardYes, _discardNo, _goToDashboard;
  TextRef _winRateDescription;
  void Translate() override;
};

// A team's information and conditions pages.
// The win-rate field is described for the whole range, 0 to 100.
class Localization_TeamInfo : public LocalizationMember {
 public:
  Localization_TeamInfo() : LocalizationMember(Writes::OnStartAndLanguageChange) {}
  TextRef _statisticsTitle, _conditionsTitle, _statisticsDescription, _battlesAndGames, _battleWins, _battles,
      _starsGained, _creationDate, _players, _games, _level, _saveChanges, _saved, _minWinRate, _minLevel,
      _conditionsDescription, _editLogo, _leave, _leaveTitle, _leaveDescription, _leaveButton, _noButton, _kickTitle,
      _cancelText;
  TextRef _winRateDescription;
  void Translate() override;
};

// The search for a team and its join conditions.
class Localization_TeamSearch : public LocalizationMember {
 public:
  Localization_TeamSearch() : LocalizationMember(Writes::OnStartAndLanguageChange) {}
  TextRef _searchTitle, _inputTitle, _inputDescription, _joinConditions, _joinDescription, _joinMatch, _joinLevel,
      _gotIt, _requestLimit, _requestLimitDescription, _createConditions, _createConditionsDescription, _mismatch,
      _unavailableTitle, _shareTitle, _shareDescription;
  void Translate() override;
};

// The logo sets of a team's logo choice.
// Written once: the logo choice is made for one pick and destroyed after it.
class Localization_IconSet : public LocalizationMember {
 public:
  Localization_IconSet() : LocalizationMember(Writes::OnceAtStart) {}
  TextRef _mainSet, _brutalSet, _gentlemenSet, _coolSet, _freeText, _premiumText;
  void Translate() override;
};

// The team dashboard.
// Some labels repeat on the dashboard's pages and take the same text.
class Localization_Dashboard : public LocalizationMember {
 public:
  Localization_Dashboard() : LocalizationMember(Writes::OnStartAndLanguageChange) {}
  TextRef _teamTitle, _playersText, _daysLeft, _fillYourTeamDescription, _how, _shareTeamTitle,
      _shareTeamDescription, _leaderBoard, _myTeam, _justHoldTitle, _justHoldDescription, _teamRewardText,
      _teamRewardCount, _currentBattle, _pastBattle, _messagePlaceHolder, _teamInfoTitle, _tierTitle, _starsProgress,
      _playButton, _startBattleTitle, _startBattleDescription, _additional, _play, _gameTypeMicro, _gameTypeBig,
      _gameTypeProfessional, _invitePlayersTitle, _invitePlayersDescription, _inputFieldPlaceholder, _orText,
      _shareYourTeam, _lessThan10Players, _lessThan10PlayersDescription, _maxGamesReachedTitle,
      _maxGamesReachedDescription, _fillYourTeamTitle, _fillYourTeamTitle2, _fillYourTeamTitle3, _battleTitle,
      _battlesProgress, _battlesProgressTitle, _gotItButton, _gotItButton2;
  TextRef _sendInvitation;
  void Translate() override;
};

void registerTeamTexts(scene::ComponentRegistry& registry);

}  // namespace tess::teams
