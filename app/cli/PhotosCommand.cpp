/*
 * Defines the photos command, whose only subcommand, import, stores each picture in a folder as a
 * graduate's photo. Pictures are matched to graduates by student number or card number, as --key
 * says. Arguments are checked in order: the subcommand word, the folder count, the key, then a
 * store that must already exist. PhotoImport does the work, and its summary is printed.
 */
#include "app/cli/Arguments.h"
#include "app/cli/Commands.h"
#include "app/cli/StoreArgument.h"
#include "app/db/DbConnection.h"
#include "app/db/PhotoTable.h"
#include "app/import/PhotoImport.h"

namespace tovren::cli {

namespace {

// --key is required and compared without regard to case, so "studid" selects StudentNumber. Any
// other word is refused with the word quoted.
db::PhotoTable::Key photoKeyOption(const std::optional<QString> &value)
{
    if (!value)
        throw UsageError(QStringLiteral("需要 --key StudID (按学号) 或 --key CardID (按身份证号)"));
    if (value->compare(QStringLiteral("StudID"), Qt::CaseInsensitive) == 0)
        return db::PhotoTable::Key::StudentNumber;
    if (value->compare(QStringLiteral("CardID"), Qt::CaseInsensitive) == 0)
        return db::PhotoTable::Key::CardNumber;
    throw UsageError(QStringLiteral("--key 只能是 StudID 或 CardID, 而不是 %1").arg(*value));
}

} // namespace

Command photosCommand()
{
    Command command;
    command.name = QStringLiteral("photos");
    command.summary = QStringLiteral("把一个文件夹中的毕业生照片存入数据库");
    command.usage = QStringLiteral(
        "用法: tovren photos import FOLDER --key StudID|CardID [--replace] [--database CONN]\n"
        "把文件夹 FOLDER 中的每个 .jpg, .jpeg, .png, .bmp 文件 (不含子文件夹) 存为文件名\n"
        "(不含扩展名) 所指的毕业生的照片, 如 200400003.jpg 是学号 200400003 的照片。\n"
        "照片按相机记录的方向转正, 缩小到长边不超过 600 像素, 以 JPEG 格式保存。\n"
        "证书模板中的图片对象以 Aqy.Photo 为数据字段即可打印照片。\n"
        "全部照片在一个事务中存入: 写入数据库出错时一张也不存入; 读不出来的文件略过并列出。\n"
        "  --key StudID|CardID  文件名是学生学号 (StudID) 还是身份证号 (CardID)\n"
        "  --replace         替换已经存有的照片 (默认保留原有的照片)\n"
        "  --database CONN   数据库, 必须已经存在 (默认: 当前目录的 毕业信息.db)\n");
    command.run = [](const QStringList &words, CommandIo &io) {
        const Arguments args(words, {QStringLiteral("database"), QStringLiteral("key")},
                             {QStringLiteral("replace")});
        const QStringList &positional = args.positional();
        // The first positional word must be "import"; anything else, or nothing, is a usage error.
        if (positional.isEmpty() || positional.first() != u"import")
            throw UsageError(QStringLiteral("photos 命令只有 import: tovren photos import FOLDER "
                                            "--key StudID|CardID"));
        // For example, "import photos" is accepted, while "import" alone or "import a b" is
        // refused.
        if (positional.size() != 2)
            throw UsageError(QStringLiteral("需要且只需要一个照片文件夹"));
        const db::PhotoTable::Key key = photoKeyOption(args.value(QStringLiteral("key")));
        db::TDbConnection connection(existingStore(args.value(QStringLiteral("database"))));
        connection.open();
        import::PhotoImport importer(connection, positional.at(1), key,
                                     args.flag(QStringLiteral("replace")));
        // Prints the summary returned by the import run.
        io.out << importer.run().text() << '\n';
        return 0;
    };
    return command;
}

} // namespace tovren::cli
