// The compiled resource of Pelko.scr, read back from the resource
// compiler's .res output: the version block's strings and fixed versions,
// and the one application icon.

#include <QFile>
#include <QMap>
#include <QString>
#include <QtEndian>
#include <QtTest>

namespace {

const quint16 iTypeIcon = 3;
const quint16 iTypeGroupIcon = 14;
const quint16 iTypeVersion = 16;

struct Resource
{
    quint16 iType;    // 0 where the type is given by name
    QString sName;    // the name, or the id in decimal
    QByteArray data;
};

// Little-endian fields; 0 past the end, so a short file fails the checks
// instead of reading beyond it.
quint16 word(const QByteArray& data, int iOffset)
{
    if (iOffset < 0 || iOffset + 2 > data.size())
        return 0;
    return qFromLittleEndian<quint16>(data.constData() + iOffset);
}

quint32 dword(const QByteArray& data, int iOffset)
{
    if (iOffset < 0 || iOffset + 4 > data.size())
        return 0;
    return qFromLittleEndian<quint32>(data.constData() + iOffset);
}

int align4(int iOffset)
{
    return (iOffset + 3) & ~3;
}

// A NUL-terminated UTF-16 string at iOffset; iOffset moves past the NUL.
QString text(const QByteArray& data, int& iOffset)
{
    QString sText;
    while (iOffset + 2 <= data.size()) {
        const quint16 c = word(data, iOffset);
        iOffset += 2;
        if (c == 0)
            break;
        sText.append(QChar(c));
    }
    return sText;
}

// A resource type or name: 0xFFFF and an id, or a string.
void typeOrName(const QByteArray& data, int& iOffset, quint16* pId, QString* pName)
{
    if (word(data, iOffset) == 0xFFFF) {
        *pId = word(data, iOffset + 2);
        *pName = QString::number(*pId);
        iOffset += 4;
    } else {
        *pId = 0;
        *pName = text(data, iOffset);
    }
}

QList<Resource> readResources(const QByteArray& file)
{
    QList<Resource> resources;
    int iOffset = 0;
    while (iOffset + 8 <= file.size()) {
        const quint32 iDataSize = dword(file, iOffset);
        const quint32 iHeaderSize = dword(file, iOffset + 4);
        if (iHeaderSize < 8 || iOffset + iHeaderSize + iDataSize > quint32(file.size()))
            break;
        Resource resource;
        QString sType;
        int iField = iOffset + 8;
        typeOrName(file, iField, &resource.iType, &sType);
        quint16 iNameId = 0;
        typeOrName(file, iField, &iNameId, &resource.sName);
        resource.data = file.mid(iOffset + iHeaderSize, iDataSize);
        if (resource.iType != 0)  // the file starts with an empty entry
            resources.append(resource);
        iOffset = align4(iOffset + iHeaderSize + iDataSize);
    }
    return resources;
}

// One node of the version block's tree, children read recursively.
struct VersionNode
{
    QString sKey;
    QByteArray value;
    QString sText;   // the value, where it is text
    QList<VersionNode> children;
};

VersionNode readVersionNode(const QByteArray& data, int iOffset)
{
    VersionNode node;
    const int iEnd = qMin(data.size(), iOffset + word(data, iOffset));
    const quint16 iValueLength = word(data, iOffset + 2);
    const bool bText = word(data, iOffset + 4) == 1;
    int iField = iOffset + 6;
    node.sKey = text(data, iField);
    iField = align4(iField);
    if (bText) {
        int iText = iField;
        node.sText = text(data, iText);
        iField += iValueLength * 2;
    } else {
        node.value = data.mid(iField, iValueLength);
        iField += iValueLength;
    }
    iField = align4(iField);
    while (iField + 6 <= iEnd) {
        const quint16 iLength = word(data, iField);
        if (iLength == 0)
            break;
        node.children.append(readVersionNode(data, iField));
        iField = align4(iField + iLength);
    }
    return node;
}

} // namespace

class TestResource : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void versionStrings_data();
    void versionStrings();
    void fixedVersions();
    void icon();

private:
    QList<Resource> resources;
    QMap<QString, QString> strings;
    QByteArray fixedInfo;

    QList<Resource> ofType(quint16 iType) const;
};

QList<Resource> TestResource::ofType(quint16 iType) const
{
    QList<Resource> found;
    for (const Resource& resource : resources)
        if (resource.iType == iType)
            found.append(resource);
    return found;
}

void TestResource::initTestCase()
{
    QFile file(QStringLiteral(PELKO_RES_FILE));
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
    resources = readResources(file.readAll());
    QVERIFY(!resources.isEmpty());

    const QList<Resource> versions = ofType(iTypeVersion);
    QCOMPARE(versions.size(), 1);
    const VersionNode root = readVersionNode(versions.first().data, 0);
    QCOMPARE(root.sKey, QStringLiteral("VS_VERSION_INFO"));
    fixedInfo = root.value;
    for (const VersionNode& info : root.children)
        if (info.sKey == QLatin1String("StringFileInfo"))
            for (const VersionNode& table : info.children)
                for (const VersionNode& string : table.children)
                    strings.insert(string.sKey, string.sText);
}

void TestResource::versionStrings_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::newRow("product") << "ProductName" << "Pelko";
    QTest::newRow("file name") << "OriginalFilename" << "Pelko.scr";
    QTest::newRow("file version") << "FileVersion" << "0.0.0.0";
    QTest::newRow("product version") << "ProductVersion" << "0.0.0.0";
}

void TestResource::versionStrings()
{
    QFETCH(QString, key);
    QFETCH(QString, value);
    QVERIFY2(strings.contains(key), qPrintable(key));
    QCOMPARE(strings.value(key), value);
}

void TestResource::fixedVersions()
{
    // VS_FIXEDFILEINFO: signature, structure version, then the two
    // versions as most and least significant halves.
    QCOMPARE(fixedInfo.size(), 52);
    QCOMPARE(dword(fixedInfo, 0), quint32(0xFEEF04BD));
    for (int iOffset = 8; iOffset < 24; iOffset += 4)
        QCOMPARE(dword(fixedInfo, iOffset), quint32(0));
    QCOMPARE(dword(fixedInfo, 36), quint32(1));  // an application
}

void TestResource::icon()
{
    const QList<Resource> groups = ofType(iTypeGroupIcon);
    QCOMPARE(groups.size(), 1);
    QCOMPARE(groups.first().sName, QStringLiteral("IDI_ICON1"));

    // The group directory: reserved, type 1, count, then 14-byte entries.
    const QByteArray group = groups.first().data;
    QCOMPARE(group.size(), 6 + 14);
    QCOMPARE(word(group, 2), quint16(1));
    QCOMPARE(word(group, 4), quint16(1));
    QCOMPARE(quint8(group.at(6)), quint8(32));   // width
    QCOMPARE(quint8(group.at(7)), quint8(32));   // height
    QCOMPARE(quint8(group.at(8)), quint8(0));    // colour count, 0 for 256
    QCOMPARE(word(group, 10), quint16(1));       // planes
    QCOMPARE(word(group, 12), quint16(8));       // bits per pixel

    const QList<Resource> images = ofType(iTypeIcon);
    QCOMPARE(images.size(), 1);
    QCOMPARE(images.first().sName, QString::number(word(group, 18)));
    QCOMPARE(quint32(images.first().data.size()), dword(group, 14));

    // The image itself: a bitmap header with the height of both masks,
    // a full palette, an 8-bit colour mask and a 1-bit transparency mask.
    const QByteArray image = images.first().data;
    QCOMPARE(dword(image, 0), quint32(40));
    QCOMPARE(dword(image, 4), quint32(32));
    QCOMPARE(dword(image, 8), quint32(64));
    QCOMPARE(word(image, 12), quint16(1));
    QCOMPARE(word(image, 14), quint16(8));
    QCOMPARE(dword(image, 16), quint32(0));      // uncompressed
    const quint32 iColours = dword(image, 32);
    QVERIFY(iColours == 0 || iColours == 256);
    QCOMPARE(image.size(), 40 + 256 * 4 + 32 * 32 + 32 * 4);
}

QTEST_APPLESS_MAIN(TestResource)

#include "tst_resource.moc"
