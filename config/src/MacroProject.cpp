/*
 * Generates a C# solution and project so that macro source files can be opened in Visual Studio.
 * Both texts are assembled in memory from fixed line tables, with one linked Compile item for each
 * code file between the project's head and tail. Each text goes through a temporary file that
 * replaces the target if the content differs, and the target is then read back to decide success.
 * On leaving, the solution is shown in the file explorer, once per program run.
 */
#include "config/MacroProject.h"

#include <fstream>
#include <iterator>
#include <string>

#include "orvik/FilePathString.h"
#include "orvik/FileSystem.h"
#include "orvik/TextConvert.h"

namespace vuna {
namespace {

// UI thread only, as is its one caller.
bool g_solutionShown = false;

// The project is named by a relative path, so both files must lie in the same folder. Its GUID
// must equal ProjectGuid in kProjectHead, since the configuration lines refer to the project by
// it. The Project line is one element made of two adjacent literals; a comma between them would
// break it in two.
constexpr const char16_t* kSolutionLines[] = {
    u"Microsoft Visual Studio Solution File, Format Version 12.00",
    u"# Visual Studio 15",
    u"VisualStudioVersion = 15.0.28307.2017",
    u"MinimumVisualStudioVersion = 10.0.40219.1",
    u"Project(\"{FAE04EC0-301F-11D3-BF4B-00C04F79EFBC}\") = \"VunaMacros\", \"VunaMacros.csproj\", "
    u"\"{C30E45A1-528E-42A0-8913-0548DC203CBD}\"",
    u"EndProject",
    u"Global",
    u"\tGlobalSection(SolutionConfigurationPlatforms) = preSolution",
    u"\t\tDebug|Any CPU = Debug|Any CPU",
    u"\t\tRelease|Any CPU = Release|Any CPU",
    u"\tEndGlobalSection",
    u"\tGlobalSection(ProjectConfigurationPlatforms) = postSolution",
    u"\t\t{C30E45A1-528E-42A0-8913-0548DC203CBD}.Debug|Any CPU.ActiveCfg = Debug|Any CPU",
    u"\t\t{C30E45A1-528E-42A0-8913-0548DC203CBD}.Debug|Any CPU.Build.0 = Debug|Any CPU",
    u"\t\t{C30E45A1-528E-42A0-8913-0548DC203CBD}.Release|Any CPU.ActiveCfg = Release|Any CPU",
    u"\t\t{C30E45A1-528E-42A0-8913-0548DC203CBD}.Release|Any CPU.Build.0 = Release|Any CPU",
    u"\tEndGlobalSection",
    u"\tGlobalSection(SolutionProperties) = preSolution",
    u"\t\tHideSolutionNode = FALSE",
    u"\tEndGlobalSection",
    u"\tGlobalSection(ExtensibilityGlobals) = postSolution",
    u"\t\tSolutionGuid = {A26828D4-60B9-4A0E-B358-C737C366762E}",
    u"\tEndGlobalSection",
    u"EndGlobal",
};

// Ends inside an open ItemGroup: the Compile items go there, and kProjectTail closes it. The
// framework version written here is also the search text kDefault in writeMacroProject, so the two
// must change together.
constexpr const char16_t* kProjectHead[] = {
    u"<?xml version=\"1.0\" encoding=\"utf-8\"?>",
    u"<Project ToolsVersion=\"15.0\" xmlns=\"http://schemas.microsoft.com/developer/msbuild/2003\">",
    u"  <Import Project=\"$(MSBuildExtensionsPath)\\$(MSBuildToolsVersion)\\Microsoft.Common.props\" "
    u"Condition=\"Exists('$(MSBuildExtensionsPath)\\$(MSBuildToolsVersion)\\Microsoft.Common.props')\" />",
    u"  <PropertyGroup>",
    u"    <Configuration Condition=\" '$(Configuration)' == '' \">Debug</Configuration>",
    u"    <Platform Condition=\" '$(Platform)' == '' \">AnyCPU</Platform>",
    u"    <ProjectGuid>{C30E45A1-528E-42A0-8913-0548DC203CBD}</ProjectGuid>",
    u"    <OutputType>Library</OutputType>",
    u"    <RootNamespace>CSMacros</RootNamespace>",
    u"    <AssemblyName>CSMacros</AssemblyName>",
    u"    <TargetFrameworkVersion>v4.6.1</TargetFrameworkVersion>",
    u"    <FileAlignment>512</FileAlignment>",
    u"    <AutoGenerateBindingRedirects>true</AutoGenerateBindingRedirects>",
    u"  </PropertyGroup>",
    u"  <PropertyGroup Condition=\" '$(Configuration)|$(Platform)' == 'Debug|AnyCPU' \">",
    u"    <PlatformTarget>AnyCPU</PlatformTarget>",
    u"    <DebugSymbols>true</DebugSymbols>",
    u"    <DebugType>full</DebugType>",
    u"    <Optimize>false</Optimize>",
    u"    <OutputPath>bin\\Debug\\</OutputPath>",
    u"    <DefineConstants>DEBUG;TRACE</DefineConstants>",
    u"    <ErrorReport>prompt</ErrorReport>",
    u"    <WarningLevel>4</WarningLevel>",
    u"  </PropertyGroup>",
    u"  <PropertyGroup Condition=\" '$(Configuration)|$(Platform)' == 'Release|AnyCPU' \">",
    u"    <PlatformTarget>AnyCPU</PlatformTarget>",
    u"    <DebugType>pdbonly</DebugType>",
    u"    <Optimize>true</Optimize>",
    u"    <OutputPath>bin\\Release\\</OutputPath>",
    u"    <DefineConstants>TRACE</DefineConstants>",
    u"    <ErrorReport>prompt</ErrorReport>",
    u"    <WarningLevel>4</WarningLevel>",
    u"  </PropertyGroup>",
    u"  <PropertyGroup>",
    u"    <StartupObject />",
    u"  </PropertyGroup>",
    u"  <ItemGroup>",
    u"    <Reference Include=\"System\" />",
    u"    <Reference Include=\"System.Core\" />",
    u"    <Reference Include=\"System.Drawing\" />",
    u"    <Reference Include=\"System.Xml.Linq\" />",
    u"    <Reference Include=\"System.Data.DataSetExtensions\" />",
    u"    <Reference Include=\"Microsoft.CSharp\" />",
    u"    <Reference Include=\"System.Data\" />",
    u"    <Reference Include=\"System.Net.Http\" />",
    u"    <Reference Include=\"System.Xml\" />",
    u"  </ItemGroup>",
    u"<ItemGroup>",
};

// Starts by closing the ItemGroup, so it must follow the Compile items directly.
constexpr const char16_t* kProjectTail[] = {
    u"</ItemGroup>",
    u"  <Import Project=\"$(MSBuildToolsPath)\\Microsoft.CSharp.targets\" />",
    u"</Project>",
};

// Linux has no text mode, so the line ends are written as they are to be read.
void addLine(std::u16string& text, std::u16string_view line) {
    text += line;
    text += u"\r\n";
}

// Works character by character, so the ampersand of an entity just written is not escaped again.
// Apostrophes stay, which is valid because the attribute filled here is enclosed in double quotes.
std::u16string escapeXml(std::u16string_view text) {
    std::u16string out;
    out.reserve(text.size());
    for (const char16_t c : text) {
        switch (c) {
            case u'&':
                out += u"&amp;";
                break;
            case u'<':
                out += u"&lt;";
                break;
            case u'>':
                out += u"&gt;";
                break;
            case u'"':
                out += u"&quot;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// Compares in binary, byte for byte; a missing or unreadable file counts as not holding the text.
bool holds(const std::u16string& path, const std::string& bytes) {
    if (!FileSystem::existsFile(path)) return false;
    std::ifstream in(Orvik::toUtf8(path), std::ios::binary);
    if (!in) return false;
    const std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return content == bytes;
}

// Through a temporary file, so that an unchanged target keeps its time and a failed write never
// leaves half a file behind.
bool writeIfChanged(const std::u16string& target, const std::u16string& text) {
    const std::u16string temp = FileSystem::getTempFileName(u".tmp", false);
    if (temp.empty()) return false;
    // Converted once, so that the bytes saved and the bytes compared afterwards are the same.
    const std::string bytes = Orvik::toUtf8(text);
    if (!FileSystem::saveFile(bytes, temp)) {
        FileSystem::removeFile(temp);
        return false;
    }
    FileSystem::replaceIfNotEqual(target, temp, true);
    // A copy that was not needed answers false as well; what counts is what the target holds.
    const bool written = holds(target, bytes);
    // The replace may have moved the temporary file away or left it; whatever remains is removed.
    if (FileSystem::existsFile(temp)) FileSystem::removeFile(temp);
    return written;
}

// The destructor runs when writeMacroProject returns, after both writes and whether or not they
// succeeded. The path is a copy, so it does not depend on the caller's strings.
struct ShowSolutionOnExit {
    std::u16string solution;
    ~ShowSolutionOnExit() {
        if (g_solutionShown) return;
        g_solutionShown = true;
        FileSystem::showFileInExplorer(solution);
    }
};

}  // namespace

// Returns true when both files hold the generated text afterwards, also if they held it before.
// frameworkVersion comes without the leading v, for instance 4.8; an empty one keeps v4.6.1.
bool writeMacroProject(std::u16string_view folder, const std::vector<std::u16string>& codeFiles,
                       std::u16string_view frameworkVersion) {
    FilePathString target{std::u16string(folder)};
    target.changeDir(u"sln");
    const std::u16string dir = target;
    const std::u16string solution = FilePathString::combine(dir, u"VunaMacros.sln");
    const std::u16string project = FilePathString::combine(dir, u"VunaMacros.csproj");
    const ShowSolutionOnExit show{solution};

    // The result is not tested here: without the folder the writes below answer false.
    if (!FileSystem::existsDir(dir)) FileSystem::createDirectory(dir, false);

    std::u16string text;
    for (const char16_t* line : kSolutionLines) addLine(text, line);
    const bool solutionWritten = writeIfChanged(solution, text);

    text.clear();
    for (const char16_t* line : kProjectHead) addLine(text, line);
    for (const std::u16string& file : codeFiles) {
        // The item refers to the code file where it lies, and Link gives the name shown in the
        // project, so no source is copied into the folder.
        text += u"  <Compile Include=\"";
        text += escapeXml(file);
        addLine(text, u"\">");
        text += u"    <Link>";
        text += escapeXml(FileSystem::getFileName(file));
        addLine(text, u"</Link>");
        addLine(text, u"  </Compile>");
    }
    for (const char16_t* line : kProjectTail) addLine(text, line);
    if (!frameworkVersion.empty()) {
        constexpr std::u16string_view kDefault = u"v4.6.1";
        std::u16string replacement(u"v");
        replacement += frameworkVersion;
        // Stepping past the replacement matters: for 4.6.1 the new text equals the old, and a
        // search from the same position would never end.
        for (size_t at = text.find(kDefault); at != std::u16string::npos;
             at = text.find(kDefault, at + replacement.size()))
            text.replace(at, kDefault.size(), replacement);
    }
    // Both results are kept in variables, so a failed solution does not stop the project from
    // being written.
    const bool projectWritten = writeIfChanged(project, text);
    return solutionWritten && projectWritten;
}

}  // namespace vuna
