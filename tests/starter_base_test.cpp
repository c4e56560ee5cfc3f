// The starter phrase base shipped in data/Base: six plain Windows-1251 files
// with CR LF line ends, read here by path and decoded as the line list decodes
// them. Every key line of Words.Dat gives whole replies, enough of them
// (three at least once the base is made from its sources in data/base-src,
// two for the base written before them), no key can never answer because a
// key above it is found wherever it is, and no line reads as rude, so the
// system's own words never draw a rebuke when a user says them back. Two
// tables check that the keys fire where they should: phrases of a first
// conversation with the key that must answer each, and phrases whose words
// hold short keys, answered by the key named or by none.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "base_file.h"
#include "cp1251.h"
#include "key_line.h"
#include "key_order.h"
#include "keyword_scan.h"
#include "rude_words.h"
#include "upper_fold.h"

namespace sobesednik {
namespace {

struct StarterFile {
  std::string_view name;  // in the Base folder
  std::size_t minLines;
};

// Words.Dat: the header line and at least 400 key lines.
constexpr std::array<StarterFile, 6> kStarterFiles = {{
    {"Words.Dat", 401},
    {"W1.Dat", 100},
    {"W2.Dat", 100},
    {"Povtor.Dat", 25},
    {"X.Dat", 25},
    {"Pause.Dat", 25},
}};

constexpr std::size_t kMaxLineBytes = 200;

// The base made from its sources (data/base-src) keeps the rules written for
// a conversation with anyone: at least three replies a key, and thousands of
// keys.
bool madeFromSources() {
  return std::filesystem::is_directory(SOBESEDNIK_DATA_DIR "/base-src");
}
std::size_t minReplies() {
  return madeFromSources() ? 3 : 2;
}

std::string readBaseBytes(std::string_view name) {
  const std::string path = std::string(SOBESEDNIK_DATA_DIR "/Base/") + std::string(name);
  std::ifstream in(path, std::ios::binary);
  EXPECT_TRUE(in.good()) << path << " cannot be opened";
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

std::vector<std::string> baseLines(std::string_view name) {
  return decodeBaseFile(readBaseBytes(name));
}

// The key of a key line, or the whole line when it has no key delimiter.
std::string_view keyOf(std::string_view line) {
  return line.substr(0, findKeyDelimiter(line));
}

// The first rude word that the scan finds in `phraseKey`, or nullopt.
std::optional<std::string_view> rudeWordIn(std::string_view phraseKey) {
  for (std::string_view word : rudeWordList().subspan(1)) {
    if (keywordFound(word, phraseKey)) return word;
  }
  return std::nullopt;
}

// The key that answers `phraseKey` in the keyword stage: that of the first key
// line, from line 1 on, that has replies and whose key the stage finds in it
// (a space at an end of a key a word boundary); empty when none does.
std::string_view answeringKey(const std::vector<std::string>& words, std::string_view phraseKey) {
  for (std::size_t i = 1; i < words.size(); ++i) {
    if (!hasReplies(words[i])) continue;
    const std::string_view key = keyOf(words[i]);
    if (wordKeyFound(key, phraseKey)) return key;
  }
  return {};
}

// Windows-1251 text in guillemets, as UTF-8 for a failure message.
std::string shown(std::string_view cp1251) {
  return "«" + cp1251ToUtf8(cp1251) + "»";
}

TEST(StarterBaseTest, FilesArePlainCrLfWindows1251Text) {
  for (const StarterFile& f : kStarterFiles) {
    const std::string bytes = readBaseBytes(f.name);
    ASSERT_FALSE(bytes.empty()) << f.name;
    EXPECT_NE(bytes.rfind("{\\rtf", 0), 0u) << f.name << " is RTF";
    EXPECT_TRUE(bytes.ends_with("\r\n")) << f.name << " does not end in CR LF";
    for (std::size_t i = 0; i < bytes.size(); ++i) {
      const bool loneCr = bytes[i] == '\r' && (i + 1 == bytes.size() || bytes[i + 1] != '\n');
      const bool loneLf = bytes[i] == '\n' && (i == 0 || bytes[i - 1] != '\r');
      ASSERT_FALSE(loneCr || loneLf) << f.name << " has a lone line break at byte " << i;
      // The one byte that Windows-1251 leaves unassigned: a text that was not
      // converted from UTF-8 as a whole.
      ASSERT_NE(bytes[i], '\x98') << f.name << " holds byte 0x98 at " << i;
    }

    const std::vector<std::string> lines = decodeBaseFile(bytes);
    // Made from its sources, the base has thousands of keys.
    const std::size_t minLines = f.name == "Words.Dat" && madeFromSources() ? 2001 : f.minLines;
    EXPECT_GE(lines.size(), minLines) << f.name;
    std::set<std::string> seen;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      const std::string& line = lines[i];
      const std::string where = std::string(f.name) + ":" + std::to_string(i) + " " + shown(line);
      ASSERT_FALSE(line.empty()) << f.name << ":" << i << " is empty";
      // A key line may begin with the space of a whole-word key.
      if (f.name != "Words.Dat" || i == 0) {
        EXPECT_NE(line.front(), ' ') << where;
      }
      EXPECT_NE(line.back(), ' ') << where;
      EXPECT_LE(line.size(), kMaxLineBytes) << where;
      EXPECT_TRUE(
          std::ranges::none_of(line, [](char c) { return static_cast<unsigned char>(c) < 0x20; }))
          << where << " holds a control byte";
      EXPECT_TRUE(seen.insert(line).second) << where << " stands twice";
    }
  }
}

TEST(StarterBaseTest, NoLineReadsAsRude) {
  for (const StarterFile& f : kStarterFiles) {
    const std::vector<std::string> lines = baseLines(f.name);
    for (std::size_t i = 0; i < lines.size(); ++i) {
      const std::optional<std::string_view> word = rudeWordIn(upperFold(lines[i]));
      EXPECT_FALSE(word.has_value()) << f.name << ":" << i << " " << shown(lines[i]) << " holds "
                                     << cp1251ToUtf8(word.value_or(""));
    }
  }
}

// Each draw of the keyword stage, r = 1 to the count of ";" in the line, gives
// one whole reply, and the replies drawn make up the line after its key. A key
// has a word, and at most one space, a word boundary, at either end.
TEST(StarterBaseTest, WordsDatKeyLinesGiveEnoughWholeReplies) {
  const std::vector<std::string> lines = baseLines("Words.Dat");
  ASSERT_GE(lines.size(), 2u);
  std::set<std::string_view> keys;
  for (std::size_t i = 1; i < lines.size(); ++i) {
    const std::string_view line = lines[i];
    const std::string where = "Words.Dat:" + std::to_string(i) + " " + shown(line);
    const std::size_t delimiter = findKeyDelimiter(line);
    ASSERT_NE(delimiter, std::string_view::npos) << where << " has no key delimiter";
    ASSERT_TRUE(hasReplies(line)) << where << " has no replies";
    const std::string_view key = line.substr(0, delimiter);
    EXPECT_EQ(key, upperFold(key)) << where << ": the key holds lowercase letters";
    EXPECT_EQ(key.find(';'), std::string_view::npos) << where;
    EXPECT_FALSE(key.starts_with("  ") || key.ends_with("  ")) << where;
    EXPECT_FALSE(keyNeverFound(key)) << where << ": a key of spaces alone";
    EXPECT_TRUE(keys.insert(key).second) << where << ": the key stands on an earlier line";

    const auto draws = static_cast<std::size_t>(std::ranges::count(line, ';'));
    EXPECT_GE(draws, minReplies()) << where;
    if (!madeFromSources()) {
      EXPECT_LE(draws, 4u) << where;
    }
    std::string rebuilt = std::string(key) + "^";
    for (std::size_t r = 1; r <= draws; ++r) {
      const std::string_view reply = replyAt(line, delimiter, r);
      ASSERT_FALSE(reply.empty()) << where << ": reply " << r << " is empty";
      EXPECT_EQ(reply.find('^'), std::string_view::npos) << where << ": reply " << r;
      EXPECT_NE(reply.front(), ' ') << where << ": reply " << r;
      EXPECT_NE(std::string_view(".!?").find(reply.back()), std::string_view::npos)
          << where << ": reply " << r << " does not end a sentence";
      rebuilt.append(reply).push_back(';');
    }
    EXPECT_EQ(rebuilt, line) << where;
  }
}

// A key found wherever a key below it is would answer every phrase that
// holds the lower one, which could then never answer: a key that holds
// another stands above it («ТЕБЯ ЗОВУТ» above «ЗОВУТ», « КОТ УМЕР» above
// « КОТ»), word boundaries respected (key_order.h).
TEST(StarterBaseTest, NoKeyHidesAKeyBelowIt) {
  const std::vector<std::string> lines = baseLines("Words.Dat");
  std::vector<std::string_view> keys;
  for (std::size_t i = 1; i < lines.size(); ++i) keys.push_back(keyOf(lines[i]));
  for (const HiddenKey& hidden : hiddenKeys(keys)) {
    ADD_FAILURE() << "key " << shown(keys[hidden.key]) << " (line " << hidden.key + 1
                  << ") never answers: "
                  << (hidden.by ? "key " + shown(keys[*hidden.by]) + " (line " +
                                      std::to_string(*hidden.by + 1) +
                                      ") above it is found wherever it is"
                                : std::string("it is found in no phrase"));
  }
  // Of two keys without word boundaries, the upper is not even found in the
  // text of the lower (the scan's restart rule leaves a few such phrases to
  // the lower key, yet the phrase that is the lower key would be the upper's).
  std::map<std::string_view, std::size_t> plainAbove;
  for (std::size_t lower = 0; lower < keys.size(); ++lower) {
    const std::string_view key = keys[lower];
    if (keyPattern(key).wholeWord()) continue;
    for (std::size_t from = 0; from < key.size(); ++from) {
      for (std::size_t length = 1; from + length <= key.size(); ++length) {
        const auto upper = plainAbove.find(key.substr(from, length));
        if (upper == plainAbove.end() || !keywordFound(upper->first, key)) continue;
        ADD_FAILURE() << "key " << shown(upper->first) << " (line " << upper->second + 1
                      << ") is found in key " << shown(key) << " (line " << lower + 1 << ")";
      }
    }
    plainAbove.emplace(key, lower);
  }
}

// A phrase typed by a user, in UTF-8, and the key that must answer it, empty
// when no key may.
struct PhraseCase {
  std::string_view phrase;
  std::string_view key;
};

// Checks each phrase as the say command would meet it: the rudeness stage
// passes it on, and the keyword stage answers it with the key of the case.
void expectAnsweredAsTabled(std::span<const PhraseCase> cases) {
  const std::vector<std::string> words = baseLines("Words.Dat");
  ASSERT_GE(words.size(), 2u);
  for (const PhraseCase& c : cases) {
    const std::optional<std::string> bytes = utf8ToCp1251(c.phrase);
    ASSERT_TRUE(bytes.has_value()) << "«" << c.phrase << "» is not Windows-1251 text";
    const std::string phraseKey = upperFold(*bytes);
    EXPECT_FALSE(rudeWordIn(phraseKey).has_value()) << "«" << c.phrase << "» reads as rude";
    EXPECT_EQ(cp1251ToUtf8(answeringKey(words, phraseKey)), c.key) << "«" << c.phrase << "»";
  }
}

TEST(StarterBaseTest, FirstConversationPhrasesAreAnsweredByTheirKey) {
  constexpr PhraseCase kCases[] = {
      {"привет", "ПРИВЕТ"},
      {"Привет! Как дела?", "КАК ДЕЛА"},
      {"здравствуйте", "ЗДРАВСТВ"},
      {"доброе утро", "ДОБРОЕ УТРО"},
      {"добрый вечер!", "ДОБРЫЙ ВЕЧЕР"},
      {"как тебя зовут?", "ТЕБЯ ЗОВУТ"},
      {"а тебя как зовут", "ТЕБЯ КАК ЗОВУТ"},
      {"меня зовут Аня", "МЕНЯ ЗОВУТ"},
      {"а меня Марина", "А МЕНЯ"},
      {"а я Саша", "А Я "},
      {"а мою кошку зовут Мурка", "ЗОВУТ"},
      {"сколько тебе лет?", "ТЕБЕ ЛЕТ"},
      {"мне 25 лет", "МНЕ 2"},
      {"мне 30", "МНЕ 3"},
      {"кто ты?", "КТО ТЫ"},
      {"ты робот?", "РОБОТ"},
      {"ты человек или программа?", "ТЫ ЧЕЛОВЕК"},
      {"где ты живёшь?", "ГДЕ ТЫ ЖИВ"},
      {"я живу в Казани", "ЖИВУ"},
      {"я из Москвы", "Я ИЗ "},
      {"что ты умеешь?", "УМЕЕШЬ"},
      {"что ты любишь делать?", "ТЫ ЛЮБИШЬ"},
      {"почему люди грустят?", "ГРУСТ"},
      {"мне грустно", "ГРУСТ"},
      {"а тебе грустно бывает?", "ТЕБЕ ГРУСТНО"},
      {"я устал", "УСТАЛ"},
      {"мне скучно", "МНЕ СКУЧН"},
      {"мне одиноко", "ОДИНОК"},
      {"какое у тебя настроение?", "НАСТРОЕНИ"},
      {"спасибо!", "СПАСИБ"},
      {"извини", "ИЗВИН"},
      {"ты молодец", "МОЛОДЕЦ"},
      {"ты умный", "ТЫ УМНЫЙ"},
      {"пока!", "ПОКА!"},
      {"ну пока", "НУ ПОКА"},
      {"ладно, пока", ", ПОКА"},
      {"до свидания", "ДО СВИДАН"},
      {"спокойной ночи", "СПОКОЙНОЙ НОЧИ"},
      {"я люблю музыку", "МУЗЫК"},
      {"какие фильмы ты любишь?", "ФИЛЬМ"},
      {"я читаю книгу", "КНИГ"},
      {"у меня есть кошка", "КОШК"},
      {"у меня собака", "СОБАК"},
      {"какая сегодня погода?", "ПОГОД"},
      {"на улице идёт дождь", "ДОЖД"},
      {"я люблю зиму", "ЗИМ"},
      {"я больше всего люблю весну", "ВЕСН"},
      {"я работаю программистом", "ПРОГРАММИСТ"},
      {"я учусь в школе", "ШКОЛ"},
      {"я работаю учителем в школе", "УЧИТЕЛ"},
      {"у меня завтра экзамен", "ЭКЗАМЕН"},
      {"я люблю пиццу", "ПИЦЦ"},
      {"я хочу есть", "ХОЧУ ЕСТЬ"},
      {"что ты ешь?", "ТЫ ЕШЬ"},
      {"ты спишь?", "ТЫ СПИШЬ"},
      {"у меня есть брат", "ЕСТЬ БРАТ"},
      {"я играю в футбол", "ФУТБОЛ"},
      {"я люблю играть в компьютерные игры", "ИГР"},
      {"расскажи анекдот", "АНЕКДОТ"},
      {"расскажи о себе", "О СЕБЕ"},
      {"расскажи что-нибудь", "РАССКАЖИ"},
      {"как ты думаешь, что будет завтра?", "ДУМАЕШЬ"},
      {"я не знаю", "НЕ ЗНАЮ"},
      {"это круто", "КРУТО"},
      {"хорошо", "ХОРОШО"},
      {"нормально", "НОРМ"},
      {"так себе", "ТАК СЕБЕ"},
      {"неплохо", "НЕПЛОХО"},
      {"плохо", "ПЛОХО"},
      {"а ты?", "А ТЫ?"},
      {"а у тебя как?", "А У ТЕБЯ"},
      {"я поеду на море", "МОРЕ"},
      {"у меня день рождения", "РОЖДЕНИ"},
      {"с днём рождения!", "ДНЁМ РОЖДЕНИЯ"},
      {"с Новым годом", "НОВЫМ ГОДОМ"},
      {"давай поговорим", "ПОГОВОРИ"},
      {"мне было приятно поболтать", "ПРИЯТНО ПОБОЛТА"},
      {"ты мне нравишься", "НРАВИШЬСЯ"},
      {"я тебя люблю", "ТЕБЯ ЛЮБЛЮ"},
      {"можно вопрос?", "ВОПРОС"},
      {"помоги мне", "ПОМОГИ"},
      {"почему небо голубое?", "ПОЧЕМУ"},
      {"я ходил гулять", "ГУЛЯТЬ"},
      {"я смотрю сериал", "СЕРИАЛ"},
      {"ты смотрел Звёздные войны?", "ЗВЁЗДНЫЕ ВОЙНЫ"},
      {"мой любимый цвет синий", "ЛЮБИМЫЙ ЦВЕТ"},
      {"как прошёл твой день?", "КАК ПРОШЁЛ"},
      {"всё отлично", "ОТЛИЧНО"},
      {"ничего нового", "НИЧЕГО НОВОГО"},
      {"что нового?", "ЧТО НОВОГО"},
      {"мне пора", "МНЕ ПОРА"},
      {"увидимся завтра", "УВИДИМСЯ"},
      {"я пью чай с лимоном", "ПЬЮ ЧАЙ"},
      {"ахахах", "ХАХА"},
      {")))", ")))"},
      {"я девушка", "Я ДЕВ"},
      {"ты мальчик или девочка?", "ТЫ МАЛЬЧИК"},
      {"я люблю рисовать", "РИСОВА"},
      {"а ты любишь кошек?", "КОШЕК"},
      {"мне не скучно", "МНЕ НЕ СКУЧН"},
      {"мне страшно", "МНЕ СТРАШН"},
      {"мне нравится с тобой говорить", "С ТОБОЙ ГОВОР"},
      {"мне нравится, как ты отвечаешь", "МНЕ НРАВИТСЯ"},
      {"мне не нравится, когда кричат", "МНЕ НЕ НРАВИТСЯ"},
      {"расскажи немного о себе", "О О СЕБЕ"},
      {"не очень", "НЕ ОЧЕНЬ"},
      {"ужасно скучно", "СКУЧН"},
      {"хорошо, спасибо", "ХОРОШО"},
      {"спасибо за совет", "СПАСИБО ЗА"},
      {"спасибо, ты мне очень помог", "ПОМОГ"},
      {"у меня всё хорошо, спасибо", "ВСЁ ХОРОШО"},
      {"я поссорился с другом", "ССОР"},
      {"мы с ней гуляем каждое утро", "ГУЛЯЕ"},
      {"мне кажется, что меня никто не понимает", "НИКТО НЕ ПОНИМА"},
      {"меня бросила девушка", "МЕНЯ БРОСИЛ"},
  };
  expectAnsweredAsTabled(kCases);
}

// Each phrase holds a word in which a short key sits, or would sit if the base
// had it (named in the comment); it is answered by the key named, or by none.
TEST(StarterBaseTest, ShortKeysInsideLongerWordsDoNotFire) {
  constexpr PhraseCase kCases[] = {
      {"можешь показать дорогу?", ""},           // ПОКА, no key: показать
      {"пойдём покататься на лодке", ""},        // ПОКА, no key: покататься
      {"покажи, что ты умеешь", "УМЕЕШЬ"},       // ПОКА, no key: покажи
      {"я пока не знаю", "ПОКА НЕ"},             // «пока» meaning «yet» is no goodbye
      {"пока нет", "ПОКА НЕ"},                   // «пока» meaning «yet» is no goodbye
      {"свирепые тигры", "ТИГР"},                // ИГР in тигры
      {"мы выиграли матч", "ВЫИГР"},             // ИГР in выиграли
      {"я проиграл", "ПРОИГР"},                  // ИГР in проиграл
      {"у меня новый кошелёк", ""},              // КОШК, КОШЕК: кошелёк
      {"он ответил не сразу", ""},               // ответил
      {"у меня случайно получилось", ""},        // ЧАЙ, no key: случайно
      {"беседа была долгой", ""},                // ЕДА, no key: беседа
      {"это была победа", "ПОБЕД"},              // ОБЕД in победа
      {"мой паспорт потерялся", "ПАСПОРТ"},      // СПОРТ in паспорт
      {"общественный транспорт", "ТРАНСПОРТ"},   // СПОРТ in транспорт
      {"я считаю, что это правильно", "СЧИТА"},  // ЧИТА in считаю
      {"погоди минутку", "ПОГОДИ"},              // ПОГОД in погоди
      {"совсем не скучно", "НЕ СКУЧН"},          // СКУЧН in не скучно
      {"ничего страшного", "НИЧЕГО СТРАШН"},     // СТРАШН in ничего страшного
      {"не переживай", "НЕ ПЕРЕЖИВАЙ"},          // ПЕРЕЖИВА in не переживай
      {"одни неудачи", "НЕУДАЧ"},                // УДАЧИ in неудачи
      {"в холодильнике пусто", "ХОЛОДИЛЬН"},     // ХОЛОД in холодильнике
      {"сегодня прохладно", "ПРОХЛАДН"},         // ЛАДНО in прохладно
      {"я болею за Спартак", "БОЛЕЮ ЗА"},        // БОЛЕЮ in болею за
      {"не забывай меня", "ЗАБЫВАЙ"},            // БЫВАЙ in забывай
      {"я готовлюсь к экзамену", "ГОТОВЛЮСЬ"},   // ГОТОВЛЮ in готовлюсь
      {"блины с мёдом", "БЛИНЫ"},                // БЛИН in блины
      {"характер у него сложный", ""},           // АКТЁР is spelt with Ё: характер
      {"дистанция большая", ""},                 // ТАНЦЫ, ТАНЦУ: дистанция
      {"надо убрать в комнате", ""},             // no БРАТ key: убрать
      {"обратно домой", ""},               // no БРАТ or ДОМ key: обратно домой
      {"это странный вопрос", "ВОПРОС"},   // СТРАНЫ: странный
      {"случай был смешной", "СМЕШН"},     // ЧАЙ, no key: случай
      {"я изучаю историю", "ИСТОРИ"},      // «Я ИЗ »: я изучаю
      {"я извиняюсь", "ИЗВИН"},            // «Я ИЗ »: я извиняюсь
      {"ответь мне", ""},                  // ответь
      {"билетов нет", "БИЛЕТ"},            // ЛЕТО in билетов
      {"вдруг пошёл снег", "СНЕГ"},        // no ДРУГ key: вдруг
      {"другой раз", ""},                  // no ДРУГ key: другой
      {"это моя задача", ""},              // УДАЧИ, НА ДАЧ: задача
      {"интересная передача", "ИНТЕРЕС"},  // НА ДАЧ: передача
      {"копаюсь в огороде", "ОГОРОД"},     // ГОРОД in огороде
      {"котлеты с пюре", "КОТЛЕТ"},        // no КОТ key: котлеты
      {"положи в папку", "ПАПК"},          // ПАП in папку
      {"подсказка не помогла", "ПОДСКА"},  // СКАЗК in подсказка
      {"он спросил дорогу", ""},           // no СПРОСИ key: спросил
      {"это нечестно", "НЕЧЕСТНО"},        // ЧЕСТНО in нечестно
      {"я регулярно читаю", "ЧИТА"},       // no ГУЛЯ key: регулярно
      {"который час?", "КОТОРЫЙ ЧАС"},     // no КОТ key: который
      {"смотрю в окошко", "ОКОШК"},        // КОШК in окошко
      {"пробежал пять километров", ""},    // no МЕТРО key: километров
      {"я оплачу счёт", "ОПЛАЧ"},          // ПЛАЧ in оплачу
      {"меня осенило", "ОСЕНИЛ"},          // ОСЕН in осенило
      {"небольшая просьба", ""},           // no НЕБО key: небольшая
      {"хочется романтики", "РОМАНТИ"},    // РОМАН in романтики
      {"пошёл в супермаркет", "СУПЕРМАРКЕТ"},  // СУПЕР in супермаркет
      {"я слушаю радио", "РАДИО"},             // no РАД key: радио
      {"надо подготовить отчёт", "ПОДГОТОВ"},  // ГОТОВИТЬ in подготовить
      {"мне очень нравится", "МНЕ ОЧЕНЬ"},     // НЕ ОЧЕНЬ in мне очень
      {"не страшно", "НЕ СТРАШН"},             // СТРАШН in не страшно
      {"мне понятно", "МНЕ ПОНЯТН"},           // НЕ ПОНЯТН in мне понятно
  };
  expectAnsweredAsTabled(kCases);
}

}  // namespace
}  // namespace sobesednik
