#!/usr/bin/env bash
# config_probe macro-project over a temporary folder: the two files byte for byte, an unchanged
# second run, the file manager asked through a recording launcher, and a missing parent folder.
#   macro_project_test.sh CONFIG_PROBE
set -uo pipefail
probe=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
expect() {  # expect WHAT EXPECTED ACTUAL
    [ "$2" = "$3" ] || fail "$1: expected [$2], got [$3]"
}

# A launcher in place of the desktop's that records what it was asked to open.
mkdir -p "$work/bin"
cat > "$work/bin/xdg-open" <<EOF
#!/bin/sh
printf '%s\n' "\$1" >> "$work/opened.txt"
EOF
chmod +x "$work/bin/xdg-open"
export PATH="$work/bin:$PATH"
waitOpened() {  # waitOpened COUNT: until the record holds COUNT lines (bounded)
    for _ in $(seq 1 200); do
        [ -f "$work/opened.txt" ] && [ "$(wc -l < "$work/opened.txt")" -ge "$1" ] && return 0
        sleep 0.05
    done
    fail "the file manager was asked fewer than $1 times"
}
crlf() { sed 's/$/\r/'; }

crlf > "$work/expected.sln" <<'EOF'
Microsoft Visual Studio Solution File, Format Version 12.00
# Visual Studio 15
VisualStudioVersion = 15.0.28307.2017
MinimumVisualStudioVersion = 10.0.40219.1
Project("{FAE04EC0-301F-11D3-BF4B-00C04F79EFBC}") = "VunaMacros", "VunaMacros.csproj", "{C30E45A1-528E-42A0-8913-0548DC203CBD}"
EndProject
Global
	GlobalSection(SolutionConfigurationPlatforms) = preSolution
		Debug|Any CPU = Debug|Any CPU
		Release|Any CPU = Release|Any CPU
	EndGlobalSection
	GlobalSection(ProjectConfigurationPlatforms) = postSolution
		{C30E45A1-528E-42A0-8913-0548DC203CBD}.Debug|Any CPU.ActiveCfg = Debug|Any CPU
		{C30E45A1-528E-42A0-8913-0548DC203CBD}.Debug|Any CPU.Build.0 = Debug|Any CPU
		{C30E45A1-528E-42A0-8913-0548DC203CBD}.Release|Any CPU.ActiveCfg = Release|Any CPU
		{C30E45A1-528E-42A0-8913-0548DC203CBD}.Release|Any CPU.Build.0 = Release|Any CPU
	EndGlobalSection
	GlobalSection(SolutionProperties) = preSolution
		HideSolutionNode = FALSE
	EndGlobalSection
	GlobalSection(ExtensibilityGlobals) = postSolution
		SolutionGuid = {A26828D4-60B9-4A0E-B358-C737C366762E}
	EndGlobalSection
EndGlobal
EOF
projectHead() {  # projectHead VERSION
    crlf <<EOF
<?xml version="1.0" encoding="utf-8"?>
<Project ToolsVersion="15.0" xmlns="http://schemas.microsoft.com/developer/msbuild/2003">
  <Import Project="\$(MSBuildExtensionsPath)\\\$(MSBuildToolsVersion)\\Microsoft.Common.props" Condition="Exists('\$(MSBuildExtensionsPath)\\\$(MSBuildToolsVersion)\\Microsoft.Common.props')" />
  <PropertyGroup>
    <Configuration Condition=" '\$(Configuration)' == '' ">Debug</Configuration>
    <Platform Condition=" '\$(Platform)' == '' ">AnyCPU</Platform>
    <ProjectGuid>{C30E45A1-528E-42A0-8913-0548DC203CBD}</ProjectGuid>
    <OutputType>Library</OutputType>
    <RootNamespace>CSMacros</RootNamespace>
    <AssemblyName>CSMacros</AssemblyName>
    <TargetFrameworkVersion>$1</TargetFrameworkVersion>
    <FileAlignment>512</FileAlignment>
    <AutoGenerateBindingRedirects>true</AutoGenerateBindingRedirects>
  </PropertyGroup>
  <PropertyGroup Condition=" '\$(Configuration)|\$(Platform)' == 'Debug|AnyCPU' ">
    <PlatformTarget>AnyCPU</PlatformTarget>
    <DebugSymbols>true</DebugSymbols>
    <DebugType>full</DebugType>
    <Optimize>false</Optimize>
    <OutputPath>bin\\Debug\\</OutputPath>
    <DefineConstants>DEBUG;TRACE</DefineConstants>
    <ErrorReport>prompt</ErrorReport>
    <WarningLevel>4</WarningLevel>
  </PropertyGroup>
  <PropertyGroup Condition=" '\$(Configuration)|\$(Platform)' == 'Release|AnyCPU' ">
    <PlatformTarget>AnyCPU</PlatformTarget>
    <DebugType>pdbonly</DebugType>
    <Optimize>true</Optimize>
    <OutputPath>bin\\Release\\</OutputPath>
    <DefineConstants>TRACE</DefineConstants>
    <ErrorReport>prompt</ErrorReport>
    <WarningLevel>4</WarningLevel>
  </PropertyGroup>
  <PropertyGroup>
    <StartupObject />
  </PropertyGroup>
  <ItemGroup>
    <Reference Include="System" />
    <Reference Include="System.Core" />
    <Reference Include="System.Drawing" />
    <Reference Include="System.Xml.Linq" />
    <Reference Include="System.Data.DataSetExtensions" />
    <Reference Include="Microsoft.CSharp" />
    <Reference Include="System.Data" />
    <Reference Include="System.Net.Http" />
    <Reference Include="System.Xml" />
  </ItemGroup>
<ItemGroup>
EOF
}
projectTail() {
    crlf <<'EOF'
</ItemGroup>
  <Import Project="$(MSBuildToolsPath)\Microsoft.CSharp.targets" />
</Project>
EOF
}
{
    projectHead v4.8
    crlf <<'EOF'
  <Compile Include="/m/Tom &amp; Jerry.cs">
    <Link>Tom &amp; Jerry.cs</Link>
  </Compile>
  <Compile Include="/m/sub/Main.cs">
    <Link>Main.cs</Link>
  </Compile>
EOF
    projectTail
} > "$work/expected.csproj"
{ projectHead v4.6.1; projectTail; } > "$work/empty.csproj"

mkdir -p "$work/cfg"
expect "first run" "true" "$("$probe" macro-project "$work/cfg" 4.8 "/m/Tom & Jerry.cs" /m/sub/Main.cs)"
cmp "$work/expected.sln" "$work/cfg/sln/VunaMacros.sln" || fail "the solution differs from its lines"
cmp "$work/expected.csproj" "$work/cfg/sln/VunaMacros.csproj" || fail "the project differs from its lines"
expect "no byte-order mark" "4d" "$(od -An -tx1 -N1 "$work/cfg/sln/VunaMacros.sln" | tr -d ' ')"
waitOpened 1
expect "the solution's folder shown" "$work/cfg/sln" "$(sed -n 1p "$work/opened.txt")"

before=$(stat -c '%i %y' "$work/cfg/sln/VunaMacros.sln" "$work/cfg/sln/VunaMacros.csproj")
expect "second run" "true" "$("$probe" macro-project "$work/cfg" 4.8 "/m/Tom & Jerry.cs" /m/sub/Main.cs)"
expect "unchanged files untouched" "$before" \
    "$(stat -c '%i %y' "$work/cfg/sln/VunaMacros.sln" "$work/cfg/sln/VunaMacros.csproj")"
expect "no temporary file left" "VunaMacros.csproj VunaMacros.sln" "$(ls "$work/cfg/sln" | tr '\n' ' ' | sed 's/ $//')"

expect "empty version, no code files" "true" "$("$probe" macro-project "$work/cfg" "")"
cmp "$work/empty.csproj" "$work/cfg/sln/VunaMacros.csproj" || fail "an empty list is not head then tail"

expect "missing parent" "false" "$("$probe" macro-project "$work/no/such" 4.8 /m/a.cs)"
[ -e "$work/no" ] && fail "the missing parent was created"
echo "macro project: ok"
